/*
 * Translates between the bridge's plain values and Qt's. Fonts are built once for each name,
 * height and style, and then served from a cache whose entries keep their addresses. Colours and
 * pixels swap the plain 0x00BBGGRR layout to and from Qt's RGB values. Key events become
 * virtual-key codes and shift bits.
 */
#include "QtMapping.h"

#include <QKeyEvent>
#include <QStringList>

#include <map>
#include <string>
#include <tuple>

namespace {

// Text heights of forms that give none, as the fixed metrics assume.
constexpr int DefaultPixelHeight = 11;

// Chinese font names of forms, and the installed CJK family that shows each.
QString FamilyOf(const std::string& name) {
  // Names missing from the table pass through unchanged as the family.
  static const std::map<std::string, QString> mapped = {
      {"宋体", "Noto Sans CJK SC"},        {"新宋体", "Noto Sans CJK SC"},      {"SimSun", "Noto Sans CJK SC"},
      {"黑体", "Noto Sans CJK SC"},        {"SimHei", "Noto Sans CJK SC"},      {"細明體", "Noto Sans CJK TC"},
      {"新細明體", "Noto Sans CJK TC"},    {"MingLiU", "Noto Sans CJK TC"},     {"PMingLiU", "Noto Sans CJK TC"},
      {"细明体", "Noto Sans CJK TC"},      {"新细明体", "Noto Sans CJK TC"}};
  auto found = mapped.find(name);
  return found != mapped.end() ? found->second : QString::fromStdString(name);
}

}  // namespace

const QFont& FontOf(const KwNativeFont& font) {
  using Key = std::tuple<std::string, int, int, int, int, int>;
  // The cache holds every font ever asked for, and std::map nodes never move, so the returned
  // reference stays valid and can serve as a key elsewhere. The colour is not part of the key.
  static std::map<Key, QFont> cache;
  const std::string name = font.Name ? font.Name : "";
  const Key key{name, font.PixelHeight, font.Bold, font.Italic, font.Underline, font.StrikeOut};
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  QFont qfont;
  // Latin names fall back to the CJK family for the characters they lack.
  qfont.setFamilies(QStringList{FamilyOf(name), "Noto Sans CJK SC"});
  // A height of 0 or less falls back to DefaultPixelHeight.
  qfont.setPixelSize(font.PixelHeight > 0 ? font.PixelHeight : DefaultPixelHeight);
  qfont.setBold(font.Bold != 0);
  qfont.setItalic(font.Italic != 0);
  qfont.setUnderline(font.Underline != 0);
  qfont.setStrikeOut(font.StrikeOut != 0);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  return cache.emplace(key, qfont).first->second;
}

// The low byte is red, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The top byte is
// ignored.
QColor ColorOf(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

QImage ImageOf(const uint32_t* pixels, int width, int height, bool transparency) {
  QImage image(width, height, transparency ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
      // Only with `transparency` does top byte 0xFF make a fully transparent pixel. Every other
      // pixel is opaque and keeps only its colour bytes.
      const bool clear = transparency && (pixel >> 24) == 0xFF;
      line[x] = clear ? qRgba(0, 0, 0, 0) : qRgb(pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF);
    }
  }
  return image;
}

void CopyPixels(const QImage& image, uint32_t* pixels) {
  // Converting to RGB32 first lets any source format be read as QRgb lines. The written pixels
  // have a top byte of 0.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      pixels[static_cast<size_t>(y) * rgb.width() + x] =
          static_cast<uint32_t>(qRed(line[x])) | (qGreen(line[x]) << 8) | (qBlue(line[x]) << 16);
  }
}

uint16_t VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  // Letters and digits keep their character codes, so Key_C gives 'C', which is 0x43.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
  // Function keys count up from 0x70, so F5 gives 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(0x70 + (key - Qt::Key_F1));
  static const std::map<int, uint16_t> keys = {
      {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},    {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},
      {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},  {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},
      {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},  {Qt::Key_PageUp, 0x21},  {Qt::Key_PageDown, 0x22},
      {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},   {Qt::Key_Left, 0x25},    {Qt::Key_Up, 0x26},
      {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},   {Qt::Key_Insert, 0x2D},  {Qt::Key_Delete, 0x2E},
      {Qt::Key_Minus, 0xBD},     {Qt::Key_Period, 0xBE}, {Qt::Key_Slash, 0xBF},   {Qt::Key_Comma, 0xBC}};
  auto found = keys.find(key);
  return found == keys.end() ? 0 : found->second;
}

uint8_t ShiftBitsOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  uint8_t bits = 0;
  // Qt reports Shift+Tab as Key_Backtab, which the table above maps to Tab, so the Shift bit is
  // set here to keep the two apart.
  if (modifiers & Qt::ShiftModifier || event.key() == Qt::Key_Backtab) bits |= 1;
  if (modifiers & Qt::AltModifier) bits |= 2;
  if (modifiers & Qt::ControlModifier) bits |= 4;
  return bits;
}
