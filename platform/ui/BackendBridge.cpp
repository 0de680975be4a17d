/*
 * Mirrors the framework's controls in a widget library loaded at run time and reached only through
 * its table of C functions. FShown maps each mirrored control to its widget number, kind and, for
 * controls without a window, the state last pushed; FControls maps widget numbers back to
 * controls. Windowed controls get widgets when their handles are made, or wait in FWaiting until
 * they are visible and their parent has a widget. Controls without windows get widgets during
 * Sync, which sends only what changed. FDirty collects the controls whose pixels, glyphs or check
 * marks Sync must push. The library's callbacks turn into messages on the controls, each run
 * through Guarded and followed by AfterInput.
 */
#include "BackendBridge.h"

#include <dlfcn.h>

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "ControlTypes.h"
#include "Dialogs.h"
#include "MessageQueue.h"
#include "ScopeEnd.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TBitmap.h"
#include "TButton.h"
#include "TCanvas.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TCustomControl.h"
#include "TCustomEdit.h"
#include "TCustomGroupBox.h"
#include "TFont.h"
#include "TForm.h"
#include "TGraphicControl.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TListColumn.h"
#include "TListColumns.h"
#include "TListView.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TRadioButton.h"
#include "TPopupMenu.h"
#include "TSpeedButton.h"
#include "TSplitter.h"
#include "TToolButton.h"

namespace {

// Pixels whose top byte is this are left transparent by the widget library.
constexpr uint32_t TransparentPixel = 0xFF000000u;

// The first match wins, so TMemo is tested before TCustomEdit, and TCheckBox and TButton before
// TButtonControl, whose remaining kinds become kwwRadio. Separator tool buttons and every unlisted
// control fall through to kwwImage, which Sync fills from the control's canvas.
int KindOf(const TControl& control) {
  if (dynamic_cast<const TForm*>(&control)) return kwwForm;
  if (dynamic_cast<const TMemo*>(&control)) return kwwMemo;
  if (dynamic_cast<const TCustomEdit*>(&control)) return kwwEdit;
  if (dynamic_cast<const TComboBox*>(&control)) return kwwCombo;
  if (dynamic_cast<const TListBox*>(&control)) return kwwList;
  if (dynamic_cast<const TListView*>(&control)) return kwwListView;
  if (dynamic_cast<const TCheckBox*>(&control)) return kwwCheck;
  if (dynamic_cast<const TButton*>(&control)) return kwwButton;
  if (dynamic_cast<const TButtonControl*>(&control)) return kwwRadio;
  if (dynamic_cast<const TCustomGroupBox*>(&control)) return kwwGroup;
  if (dynamic_cast<const TPanel*>(&control)) return kwwPanel;
  if (dynamic_cast<const TLabel*>(&control)) return kwwLabel;
  if (dynamic_cast<const TSpeedButton*>(&control)) return kwwButton;
  if (dynamic_cast<const TSplitter*>(&control)) return kwwSplitter;
  if (auto* tool = dynamic_cast<const TToolButton*>(&control); tool && !tool->IsSeparator())
    return tool->GetStyle() == tbsDropDown ? kwwDropDownButton : kwwToolButton;
  return kwwImage;
}

// Whether the control paints its own pixels (owner-painted controls; containers only fill).
bool Paints(const TControl& control) {
  return dynamic_cast<const TCustomControl*>(&control) || dynamic_cast<const TGraphicControl*>(&control);
}

// Owns the name string that Font.Name points into, so the KwNativeFont is usable only while this
// object lives.
struct NativeFont {
  std::string Name;
  KwNativeFont Font{};

  NativeFont(const TFont& font, TColor rgb) : Name(font.GetName()) {
    Font.Name = Name.c_str();
    // A negative font height is passed as its absolute value: -12 and 12 both give 12 pixels.
    Font.PixelHeight = font.GetHeight() < 0 ? -font.GetHeight() : font.GetHeight();
    const TFontStyles style = font.GetStyle();
    Font.Bold = (style & SetOf(fsBold)) != 0;
    Font.Italic = (style & SetOf(fsItalic)) != 0;
    Font.Underline = (style & SetOf(fsUnderline)) != 0;
    Font.StrikeOut = (style & SetOf(fsStrikeOut)) != 0;
    Font.Color = static_cast<uint32_t>(rgb) & 0xFFFFFFu;
  }
};

// Bit 1 is Shift, bit 2 Alt and bit 4 Ctrl; for example, 5 gives Shift and Ctrl.
TShiftState ShiftOf(uint8_t bits) {
  TShiftState shift = NoShift;
  if (bits & 1) shift |= SetOf(ssShift);
  if (bits & 2) shift |= SetOf(ssAlt);
  if (bits & 4) shift |= SetOf(ssCtrl);
  return shift;
}

// The first picture of a glyph strip, its transparent colour marked for the widget library.
std::vector<uint32_t> GlyphPixels(const TBitmap& glyph, int count, int& width, int& height) {
  // A strip is split evenly by its glyph count, and a count below 1 is taken as 1. For example, a
  // 64-pixel strip with 4 glyphs gives 16-pixel glyphs, of which only the leftmost is copied.
  width = glyph.GetWidth() / std::max(1, count);
  height = glyph.GetHeight();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  // Colours are compared on their low 24 bits only, so a pixel equal to the transparent colour
  // becomes TransparentPixel whatever its top byte.
  const TColor transparent = glyph.GetTransparentColor() & 0xFFFFFF;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TColor pixel = glyph.Pixel(x, y) & 0xFFFFFF;
      pixels[static_cast<size_t>(y) * width + x] = pixel == transparent ? TransparentPixel : static_cast<uint32_t>(pixel);
    }
  return pixels;
}

// How a menu shows a shortcut: modifiers, then the key ("Ctrl+Shift+S", "F2", "Del").
std::string ShortCutText(int shortCut) {
  // Bits 0x4000, 0x2000 and 0x8000 add Ctrl, Shift and Alt in that order, and the low byte is the
  // key. For example, 0x4000 plus 'S' gives "Ctrl+S".
  if (shortCut == 0) return {};
  std::string text;
  if (shortCut & 0x4000) text += "Ctrl+";
  if (shortCut & 0x2000) text += "Shift+";
  if (shortCut & 0x8000) text += "Alt+";
  const int key = shortCut & 0xFF;
  static const std::map<int, const char*> named = {
      {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},   {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},   {VK_SPACE, "Space"},
      {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDown"}, {VK_END, "End"},     {VK_HOME, "Home"},    {VK_LEFT, "Left"},
      {VK_UP, "Up"},          {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},   {VK_DELETE, "Del"}};
  if (auto found = named.find(key); found != named.end()) return text + found->second;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return text + static_cast<char>(key);
  if (key >= VK_F1 && key < VK_F1 + 12) return text + "F" + std::to_string(key - VK_F1 + 1);
  // A key with no name gives an empty text, and its modifiers are dropped with it.
  return {};
}

// The visible entries of a menu in the order shown, sub-entries after their entry.
void FlattenMenu(const TMenuItem& parent, int depth, std::vector<TMenuItem*>& entries, std::vector<int>& depths) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* entry = parent.Items(i);
    // A hidden entry is skipped together with all its sub-entries, because the recursion happens
    // only for entries that are kept.
    if (!entry->GetVisible()) continue;
    entries.push_back(entry);
    depths.push_back(depth);
    FlattenMenu(*entry, depth + 1, entries, depths);
  }
}

// Runs a user's action on the controls; what a handler raises is shown to the user, as the
// application does with an exception no handler caught, and the window goes on.
template <class Action>
void Guarded(Action action) {
  // Only std::exception is caught here; an exception of any other type leaves through the caller.
  try {
    action();
  } catch (const std::exception& e) {
    try {
      MessageDlg(e.what(), mtError, SetOf(mbOK));
    } catch (...) {
      // No dialog could be shown either; the action is dropped.
    }
  }
}

}  // namespace

BackendBridge::BackendBridge(const KwNativeUi& native) : FNative(native) {
  // The static callbacks get this pointer back as their context, so every widget made with FEvents
  // refers to this bridge. The destructor destroys each widget still shown.
  FEvents.Context = this;
  FEvents.Key = &BackendBridge::OnKey;
  FEvents.Mouse = &BackendBridge::OnMouse;
  FEvents.Chosen = &BackendBridge::OnChosen;
  FEvents.Close = &BackendBridge::OnClose;
  FEvents.Idle = &BackendBridge::OnIdle;
}

BackendBridge::~BackendBridge() {
  for (const auto& [control, shown] : FShown) FNative.Destroy(shown.Widget);
}

std::unique_ptr<BackendBridge> BackendBridge::Load(const std::string& library, std::string& error) {
  // Never closed: widgets and the toolkit's application live until the program ends.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = dlerror();
    return nullptr;
  }
  auto open = reinterpret_cast<KwNativeUiOpenProc>(dlsym(handle, KW_NATIVE_UI_ENTRY));
  if (!open) {
    error = library + " has no entry " KW_NATIVE_UI_ENTRY;
    return nullptr;
  }
  // The library is given the interface version and answers nullptr when it cannot serve it or
  // cannot run here.
  const KwNativeUi* native = open(KW_NATIVE_UI_VERSION);
  if (!native) {
    error = library + " cannot show windows here (no display, or another version)";
    return nullptr;
  }
  return std::make_unique<BackendBridge>(*native);
}

// Answers 0 for a control without a widget, for example one still waiting in FWaiting.
KwWidget BackendBridge::WidgetOf(const TControl& control) const {
  auto found = FShown.find(&control);
  return found == FShown.end() ? 0 : found->second.Widget;
}

TControl* BackendBridge::ControlOf(KwWidget widget) const {
  auto found = FControls.find(widget);
  if (found == FControls.end()) return nullptr;
  auto shown = FShown.find(found->second);
  // Goes through the weak reference, so a widget whose control has been destroyed answers nullptr
  // and its callbacks do nothing.
  return shown == FShown.end() ? nullptr : shown->second.Control.Get();
}

KwWidget BackendBridge::Make(TControl& control, KwWidget parent) {
  // Without this, a record left by a destroyed control at the same address would leak its widget
  // and leave a stale reverse entry.
  Forget(control);  // a control gone before at the same address
  Shown shown;
  shown.Kind = KindOf(control);
  shown.Control = TWeakRef<TControl>(&control);
  // The parent is recorded only for controls without a window. DestroyHandle uses it to find the
  // parent's graphic children, and Sync to drop those whose control is gone.
  shown.Parent = dynamic_cast<TWinControl*>(&control) ? nullptr : control.GetParent();
  shown.Widget = FNative.Create(&FEvents, parent, shown.Kind, control.GetName().c_str());
  FControls[shown.Widget] = &control;
  FShown[&control] = shown;
  // Painting controls, radios and buttons are marked dirty so the first Sync sends their pixels,
  // glyph or check mark.
  if (Paints(control) || shown.Kind == kwwRadio || shown.Kind == kwwButton) FDirty.insert(&control);
  return shown.Widget;
}

void BackendBridge::Forget(const TControl& control) {
  auto found = FShown.find(&control);
  if (found == FShown.end()) return;
  FNative.Destroy(found->second.Widget);
  FControls.erase(found->second.Widget);
  FShown.erase(found);
  FDirty.erase(&control);
}

uintptr_t BackendBridge::CreateHandle(TWinControl& control) {
  // The handle always comes from the program-wide counter, whether or not a widget is made now. A
  // waiting control keeps this handle when Realize later gives it a widget.
  const uintptr_t handle = Backend::CreateHandle(control);
  if (Waits(control)) {
    Forget(control);  // a control gone before at the same address
    FWaiting.insert(&control);
    return handle;
  }
  FWaiting.erase(&control);  // a control gone before at the same address
  Make(control, control.GetParent() ? WidgetOf(*control.GetParent()) : 0);
  return handle;
}

bool BackendBridge::Waits(const TWinControl& control) const {
  // Forms never wait. Another control waits while it is hidden or while its parent has no widget
  // yet; a control without a parent waits only on its visibility.
  if (dynamic_cast<const TForm*>(&control)) return false;
  const TWinControl* parent = control.GetParent();
  return !control.GetVisible() || (parent && !WidgetOf(*parent));
}

void BackendBridge::Realize(TWinControl& control) {
  if (!FWaiting.contains(&control) || Waits(control)) return;
  FWaiting.erase(&control);
  Make(control, control.GetParent() ? WidgetOf(*control.GetParent()) : 0);
  // While the control waited, the Set... calls went to widget 0, so its whole state is sent again.
  // Windowed children that were waiting for this parent's widget are then realized, parents first.
  control.ResendHandleState();
  for (int i = 0; i < control.ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(control.Controls(i))) Realize(*child);
}

void BackendBridge::DestroyHandle(TWinControl& control) {
  FWaiting.erase(&control);
  std::vector<const TControl*> graphics;
  // The graphic children are collected first, because Forget erases from FShown and would break
  // this loop.
  for (const auto& [shownControl, shown] : FShown)
    if (shown.Parent == &control) graphics.push_back(shownControl);
  for (const TControl* graphic : graphics) Forget(*graphic);
  Forget(control);
}

void BackendBridge::SetBounds(TWinControl& control, const TRect& bounds) {
  KwWidget widget = WidgetOf(control);
  if (auto* form = dynamic_cast<TForm*>(&control)) {
    // A form's bounds include its frame, and the widget gets only the client area. For example,
    // bounds 100,100 to 500,400 with frame 4, 30, 4, 4 place the widget at 104,130 with a size of
    // 392 by 266.
    const TRect frame = FormFrame(form->GetBorderStyle());
    FNative.SetBounds(widget, bounds.Left + frame.Left, bounds.Top + frame.Top,
                      bounds.Width() - frame.Left - frame.Right, bounds.Height() - frame.Top - frame.Bottom);
  } else {
    FNative.SetBounds(widget, bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  }
  if (Paints(control)) FDirty.insert(&control);
}

void BackendBridge::SetVisible(TWinControl& control, bool visible) {
  if (dynamic_cast<TForm*>(&control)) return;  // forms come and go with ShowForm and HideForm
  // Showing a waiting control realizes it and its waiting children instead of passing the flag on.
  if (visible && FWaiting.contains(&control)) {
    Realize(control);
    return;
  }
  FNative.SetVisible(WidgetOf(control), visible);
}

void BackendBridge::SetEnabled(TWinControl& control, bool enabled) {
  FNative.SetEnabled(WidgetOf(control), enabled);
  if (Paints(control)) FDirty.insert(&control);
}

void BackendBridge::SetText(TWinControl& control, const std::string& text) {
  FNative.SetText(WidgetOf(control), text.c_str());
  if (Paints(control)) FDirty.insert(&control);
}

void BackendBridge::SetFont(TWinControl& control, const TFont& font) {
  const NativeFont native(font, ColorToRGB(font.GetColor()));
  FNative.SetFont(WidgetOf(control), &native.Font);
  if (Paints(control)) FDirty.insert(&control);
}

void BackendBridge::SetColor(TWinControl& control, TColor color) {
  FNative.SetColor(WidgetOf(control), static_cast<uint32_t>(ColorToRGB(color)) & 0xFFFFFFu);
  if (Paints(control)) FDirty.insert(&control);
}

void BackendBridge::SetFocus(TWinControl& control) { FNative.SetFocus(WidgetOf(control)); }

void BackendBridge::Invalidate(TControl& control) { FDirty.insert(&control); }

void BackendBridge::ShowForm(TForm& form, bool modal) {
  // A driver is installed only when none exists. It throws once another backend has become
  // current, since this bridge's loop could then never see the form close.
  if (modal && !Application->GetModalDriver())
    Application->SetModalDriver([this](TForm& shown) {
      if (&CurrentBackend() != this)
        throw EModalError("ShowModal of " + shown.GetName() + ": no modal driver is installed, so nothing could ever close it");
      RunModal(shown);
    });
  // Widgets for controls without windows and any pending pixels are pushed before the form
  // appears.
  Sync();
  FNative.ShowForm(WidgetOf(form), modal);
  if (TWinControl* focused = form.Focus().FocusedControl()) FNative.SetFocus(WidgetOf(*focused));
}

void BackendBridge::HideForm(TForm& form) { FNative.HideForm(WidgetOf(form)); }

void BackendBridge::PopupMenu(TPopupMenu& menu, TPoint screen) {
  if (!menu.GetItems()) return;
  std::vector<TMenuItem*> entries;
  std::vector<int> depths;
  FlattenMenu(*menu.GetItems(), 0, entries, depths);
  if (entries.empty()) return;
  std::vector<std::string> shortCuts;
  // Shortcut texts are built in full before any c_str is taken, so the pointers in items stay
  // valid.
  for (const TMenuItem* entry : entries) shortCuts.push_back(ShortCutText(entry->GetShortCut()));
  std::vector<KwNativeMenuItem> items;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TMenuItem& entry = *entries[i];
    int flags = 0;
    if (entry.GetEnabled()) flags |= kwmEnabled;
    if (entry.GetChecked()) flags |= kwmChecked;
    if (entry.GetRadioItem()) flags |= kwmRadio;
    if (entry.GetCaption() == "-") flags |= kwmSeparator;
    items.push_back({entry.GetCaption().c_str(), shortCuts[i].c_str(), depths[i], flags});
  }
  // Weak references let a choice be dropped when its entry was destroyed while the menu was up. A
  // negative or out-of-range answer chooses nothing.
  std::vector<TWeakRef<TMenuItem>> alive;
  for (TMenuItem* entry : entries) alive.emplace_back(entry);
  const int chosen = FNative.PopupMenu(items.data(), static_cast<int>(items.size()), screen.X, screen.Y);
  // The entries may have gone while the menu was up.
  if (chosen < 0 || chosen >= static_cast<int>(alive.size()) || !alive[chosen]) return;
  alive[chosen]->Click();
}

void BackendBridge::SetWindowState(TForm& form, TWindowState state) {
  FNative.SetWindowState(WidgetOf(form), static_cast<int>(state));
}

void BackendBridge::ProcessEvents() {
  FNative.ProcessEvents();
  Sync();
}

void BackendBridge::Beep() { FNative.Beep(); }

void BackendBridge::DrawText(TCanvas& canvas, int x, int y, std::string_view text) {
  const TFont& font = *canvas.Font();
  const TSize extent = TextExtent(font, text);
  TBitmap& target = canvas.Target();
  // The text's rectangle is clipped to the bitmap, and nothing is drawn when nothing remains. For
  // example, x = -5 gives left 0 and an origin of -5 inside the copied block.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + extent.cx, target.GetWidth());
  const int bottom = std::min(y + extent.cy, target.GetHeight());
  if (right <= left || bottom <= top) return;
  // Only the text's own rectangle goes to the widget library and back.
  const int width = right - left;
  const int height = bottom - top;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      pixels[static_cast<size_t>(row) * width + column] = static_cast<uint32_t>(target.Pixel(left + column, top + row)) & 0xFFFFFFu;
  const NativeFont native(font, ColorToRGB(font.GetColor()));
  const std::string copy(text);
  FNative.DrawText(pixels.data(), width, height, x - left, y - top, &native.Font, copy.c_str());
  // The library draws into the copy, which is written back pixel by pixel over the same rectangle.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      target.SetPixel(left + column, top + row, static_cast<TColor>(pixels[static_cast<size_t>(row) * width + column]));
}

TSize BackendBridge::TextExtent(const TFont& font, std::string_view text) {
  // Colour does not affect the size, so 0 is passed for it.
  const NativeFont native(font, 0);
  const std::string copy(text);
  TSize size{};
  FNative.TextExtent(&native.Font, copy.c_str(), &size.cx, &size.cy);
  return size;
}

// Windows keep the frames of the fixed metrics, so forms have the client areas they have headless.
TRect BackendBridge::FormFrame(TFormBorderStyle borderStyle) { return Backend::FormFrame(borderStyle); }

void BackendBridge::SetSelection(TCustomEdit& edit, int start, int length) {
  FNative.SetSelection(WidgetOf(edit), start, length);
}

void BackendBridge::ItemsChanged(TWinControl& control) { PushItems(control, WidgetOf(control)); }

void BackendBridge::SetItemIndex(TWinControl& control, int index) { FNative.SetItemIndex(WidgetOf(control), index); }

void BackendBridge::SetSelected(TWinControl& control, int index, bool selected) {
  FNative.SetSelected(WidgetOf(control), index, selected);
}

void BackendBridge::SetChecked(TWinControl& control, int index, bool checked) {
  FNative.SetChecked(WidgetOf(control), index, checked ? 1 : 0);
}

void BackendBridge::SetState(TButtonControl& control, TCheckBoxState state) {
  FNative.SetChecked(WidgetOf(control), -1, static_cast<int>(state));
}

void BackendBridge::PushItems(TWinControl& control, KwWidget widget) {
  // A list view sends its cells row by row with one cell per column. A missing sub-item gives an
  // empty cell: with 2 columns and no sub-items, row "a" sends "a" and "".
  std::vector<std::string> cells;
  int columns = 1;
  int index = -1;
  if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
    for (int i = 0; i < combo->GetItems()->Count(); ++i) cells.push_back(combo->GetItems()->Get(i));
    index = combo->GetItemIndex();
  } else if (auto* list = dynamic_cast<TListBox*>(&control)) {
    for (int i = 0; i < list->GetItems()->Count(); ++i) cells.push_back(list->GetItems()->Get(i));
    index = list->GetItemIndex();
  } else if (auto* view = dynamic_cast<TListView*>(&control)) {
    PushColumns(*view, widget);
    columns = std::max(1, view->GetColumns()->Count());
    for (int row = 0; row < view->GetItems()->Count(); ++row) {
      const TListItem* item = view->GetItems()->Item(row);
      cells.push_back(item->GetCaption());
      for (int column = 1; column < columns; ++column)
        cells.push_back(column - 1 < item->SubItems()->Count() ? item->SubItems()->Get(column - 1) : std::string());
    }
  } else {
    return;
  }
  std::vector<const char*> texts;
  for (const std::string& cell : cells) texts.push_back(cell.c_str());
  FNative.SetItems(widget, texts.data(), static_cast<int>(texts.size()), columns);
  // List views carry per-row check and selection states instead of a single item index.
  if (auto* view = dynamic_cast<TListView*>(&control)) {
    for (int row = 0; row < view->GetItems()->Count(); ++row) {
      const TListItem* item = view->GetItems()->Item(row);
      if (view->GetCheckboxes()) FNative.SetChecked(widget, row, item->GetChecked() ? 1 : 0);
      FNative.SetSelected(widget, row, item->GetSelected());
    }
    return;
  }
  FNative.SetItemIndex(widget, index);
}

// The columns' captions and widths; their header shows in the report style, as it is drawn.
void BackendBridge::PushColumns(const TListView& view, KwWidget widget) {
  const int count = view.GetColumns()->Count();
  // A view without columns sends nothing, leaving the widget's columns as they were.
  if (count == 0) return;
  std::vector<std::string> captions;
  std::vector<const char*> texts;
  std::vector<int> widths;
  for (int i = 0; i < count; ++i) {
    const TListColumn* column = view.GetColumns()->Items(i);
    captions.push_back(column->GetCaption());
    widths.push_back(column->GetWidth());
  }
  for (const std::string& caption : captions) texts.push_back(caption.c_str());
  FNative.SetColumns(widget, texts.data(), widths.data(), count, view.GetViewStyle() == vsReport && view.GetShowColumnHeaders());
}

void BackendBridge::PushImage(TControl& control, KwWidget widget) {
  TCanvas* canvas = nullptr;
  if (auto* custom = dynamic_cast<TCustomControl*>(&control)) {
    // Redraw first so the canvas holds the control's current state. Only the low 24 bits of each
    // pixel are sent.
    custom->Redraw();
    canvas = custom->GetCanvas();
  } else if (auto* graphic = dynamic_cast<TGraphicControl*>(&control)) {
    graphic->Redraw();
    canvas = graphic->GetCanvas();
  }
  if (!canvas) return;
  const TBitmap& bitmap = canvas->Target();
  const int width = bitmap.GetWidth();
  const int height = bitmap.GetHeight();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(bitmap.Pixel(x, y)) & 0xFFFFFFu;
  FNative.SetImage(widget, pixels.data(), width, height);
}

void BackendBridge::PushGlyph(TControl& control, KwWidget widget) {
  const TBitmap* glyph = nullptr;
  int count = 1;
  if (auto* speed = dynamic_cast<TSpeedButton*>(&control)) {
    glyph = speed->GetGlyph();
    count = speed->GetNumGlyphs();
  } else if (auto* bit = dynamic_cast<TBitBtn*>(&control)) {
    glyph = bit->GetGlyph();
    count = bit->GetNumGlyphs();
  }
  if (!glyph || glyph->Empty()) return;
  int width = 0;
  int height = 0;
  const std::vector<uint32_t> pixels = GlyphPixels(*glyph, count, width, height);
  FNative.SetImage(widget, pixels.data(), width, height);
}

// A control without a window of its own: its widget follows its state each time round; only what
// changed since the last round goes to the widget library.
void BackendBridge::PushGraphic(TControl& control, Shown& shown) {
  GraphicState now;
  now.Bounds = control.BoundsRect();
  now.Visible = control.GetVisible();
  now.Enabled = control.GetEnabled();
  now.Text = dynamic_cast<TLabel*>(&control) ? StripAccel(control.GetText()) : control.GetText();
  const TFont& font = *control.GetFont();
  now.FontName = font.GetName();
  now.FontHeight = font.GetHeight();
  now.FontStyle = static_cast<int>(font.GetStyle());
  now.FontColor = static_cast<uint32_t>(ColorToRGB(font.GetColor())) & 0xFFFFFFu;
  now.Color = static_cast<uint32_t>(ColorToRGB(control.GetColor())) & 0xFFFFFFu;
  // With no earlier push, every property is sent. After that, each property is sent only when it
  // differs from the pushed record.
  const GraphicState* before = shown.Pushed ? &*shown.Pushed : nullptr;
  const KwWidget widget = shown.Widget;
  if (!before || before->Bounds != now.Bounds)
    FNative.SetBounds(widget, now.Bounds.Left, now.Bounds.Top, now.Bounds.Width(), now.Bounds.Height());
  if (!before || before->Visible != now.Visible) FNative.SetVisible(widget, now.Visible);
  if (!before || before->Enabled != now.Enabled) FNative.SetEnabled(widget, now.Enabled);
  if (!before || before->Text != now.Text) FNative.SetText(widget, now.Text.c_str());
  if (!before || before->FontName != now.FontName || before->FontHeight != now.FontHeight ||
      before->FontStyle != now.FontStyle || before->FontColor != now.FontColor) {
    const NativeFont native(font, ColorToRGB(font.GetColor()));
    FNative.SetFont(widget, &native.Font);
  }
  if (!before || before->Color != now.Color) FNative.SetColor(widget, now.Color);
  shown.Pushed = std::move(now);
}

void BackendBridge::SyncChildren(TWinControl& parent, KwWidget parentWidget) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* child = parent.Controls(i);
    // Windowed children get their widgets through CreateHandle and are skipped here.
    if (dynamic_cast<TWinControl*>(child)) continue;
    auto found = FShown.find(child);
    // A record whose control is gone belongs to an earlier control at the same address, so a new
    // widget is made, and Make drops the old one.
    if (found == FShown.end() || !found->second.Control) {
      Make(*child, parentWidget);
      found = FShown.find(child);
    }
    PushGraphic(*child, found->second);
  }
}

void BackendBridge::Sync() {
  // Pushing may cause another Sync, which is ignored. ScopeEnd clears the flag even when a push
  // throws.
  if (FSyncing) return;
  FSyncing = true;
  const ScopeEnd done([this] { FSyncing = false; });
  std::vector<const TControl*> gone;
  std::vector<std::pair<TWinControl*, KwWidget>> parents;
  // Gone controls and live parents are collected first, because Forget and Make change FShown
  // during the loop. Only graphic controls are dropped here; windowed ones go through
  // DestroyHandle.
  for (const auto& [control, shown] : FShown) {
    TControl* alive = shown.Control.Get();
    if (!alive) {
      if (shown.Parent) gone.push_back(control);
      continue;
    }
    if (auto* win = dynamic_cast<TWinControl*>(alive); win && win->HandleAllocated()) parents.emplace_back(win, shown.Widget);
  }
  for (const TControl* control : gone) Forget(*control);
  for (const auto& [parent, widget] : parents) SyncChildren(*parent, widget);
  // FDirty is emptied before pushing, so controls marked during the pushes wait for the next
  // round.
  const std::set<const TControl*> dirty = std::exchange(FDirty, {});
  for (const TControl* control : dirty) {
    auto found = FShown.find(control);
    if (found == FShown.end() || !found->second.Control) continue;
    TControl& alive = *found->second.Control;
    // What nobody can see is painted when it shows.
    if (!alive.Showing()) {
      FDirty.insert(control);
      continue;
    }
    if (found->second.Kind == kwwImage || found->second.Kind == kwwSplitter) PushImage(alive, found->second.Widget);
    if (auto* view = dynamic_cast<TListView*>(&alive)) PushColumns(*view, found->second.Widget);
    if (auto* tool = dynamic_cast<TToolButton*>(&alive); tool && found->second.Kind == kwwToolButton)
      FNative.SetChecked(found->second.Widget, -1, tool->GetDown() ? 1 : 0);
    if (found->second.Kind == kwwButton) PushGlyph(alive, found->second.Widget);
    if (auto* check = dynamic_cast<TButtonControl*>(&alive); check && found->second.Kind == kwwRadio)
      FNative.SetChecked(found->second.Widget, -1, check->GetChecked() ? 1 : 0);
  }
}

// After a user's action: posted messages are delivered, and owner-painted controls and the
// controls without windows show their new state.
void BackendBridge::AfterInput() {
  // Posted messages are delivered first. Every image-kind and radio widget is then marked dirty,
  // since a handler may have changed any of them.
  MessageQueue::Instance().ProcessAll();
  for (const auto& [control, shown] : FShown)
    if (shown.Kind == kwwImage || shown.Kind == kwwRadio) FDirty.insert(control);
  Sync();
}

void BackendBridge::RunModal(TForm& form) {
  struct Watch {
    TWeakRef<TForm> Form;
  } watch{TWeakRef<TForm>(&form)};
  // The library's loop runs until the form is destroyed, gets a modal result or is hidden. The
  // non-capturing lambda converts to the plain function pointer, and watch travels as its context.
  FNative.RunLoop(
      [](void* context) -> int {
        const TWeakRef<TForm>& shown = static_cast<Watch*>(context)->Form;
        return !shown || shown->GetModalResult() != mrNone || !shown->GetVisible();
      },
      &watch);
}

void BackendBridge::OnKey(void* context, KwWidget widget, uint16_t vk, uint8_t shift, int down, uint32_t ch) {
  auto* self = static_cast<BackendBridge*>(context);
  TControl* control = self->ControlOf(widget);
  // The key goes to the focused control of the widget's form, or to the form itself, and not to
  // the widget that reported it. A widget without a live control or form drops the key.
  TForm* form = control ? GetParentForm(control) : nullptr;
  if (!form) return;
  TWinControl* focused = form->Focus().FocusedControl();
  const TWeakRef<TWinControl> target(focused ? focused : form);
  const LPARAM keys = KeyLParam(ShiftOf(shift));
  Guarded([&] {
    // A zero key code carries a character alone, which is sent only when it is non-zero.
    if (vk == 0) {
      if (ch != 0) target->Perform(WM_CHAR, ch);
      return;
    }
    if (!down) {
      target->Perform(WM_KEYUP, vk, keys);
      return;
    }
    // A key the form took as a dialog key (Tab, a default button's Enter) types no character.
    const bool dialogKey = target->Perform(WM_KEYDOWN, vk, keys) == KeyTakenByDialog;
    if (target && ch != 0 && !dialogKey) target->Perform(WM_CHAR, ch);
  });
  self->AfterInput();
}

// A splitter follows the button as it goes down, moves and comes up; other controls take a
// press and release together when the button comes up (a click), as the automation clicks.
void BackendBridge::OnMouse(void* context, KwWidget widget, int kind, int x, int y) {
  auto* self = static_cast<BackendBridge*>(context);
  const TWeakRef<TControl> control(self->ControlOf(widget));
  if (!control) return;
  if (!control->Showing() || !control->EnabledInChain()) return;
  const bool drags = dynamic_cast<TSplitter*>(control.Get()) != nullptr;
  // Kind 3 is always ignored; kinds 0 and 5 are ignored except on a splitter. Kind 1 clicks, kind
  // 4 sends a right press and release, and kind 2 a double click.
  if ((kind == 0 && !drags) || kind == 3 || (kind == 5 && !drags)) return;
  const LPARAM at = MouseLParam(x, y);
  Guarded([&] {
    if (drags && kind != 2) {
      // On a splitter, kind 0 presses the left button, kind 5 moves with it held, and kind 1
      // releases it.
      const uint32_t message = kind == 0 ? WM_LBUTTONDOWN : kind == 5 ? WM_MOUSEMOVE : WM_LBUTTONUP;
      control->Perform(message, kind == 1 ? 0 : SetOf(ssLeft), at);
      return;
    }
    if (kind == 1) {
      ClickControl(control.Get(), {x, y});
      return;
    }
    if (kind == 4) {
      control->Perform(WM_RBUTTONDOWN, SetOf(ssRight), at);
      if (control) control->Perform(WM_RBUTTONUP, 0, at);
      return;
    }
    control->Perform(WM_LBUTTONDBLCLK, SetOf(ssLeft), MouseLParam(x, y));
    if (control) control->Perform(WM_LBUTTONUP, 0, MouseLParam(x, y));
  });
  self->AfterInput();
}

void BackendBridge::OnChosen(void* context, KwWidget widget, int index) {
  auto* self = static_cast<BackendBridge*>(context);
  TControl* control = self->ControlOf(widget);
  if (!control) return;
  std::string item;
  // Only combo boxes, list boxes and list views are handled, and an index out of range does
  // nothing. The item is passed on by its text.
  if (auto* combo = dynamic_cast<TComboBox*>(control); combo && index >= 0 && index < combo->GetItems()->Count())
    item = combo->GetItems()->Get(index);
  else if (auto* list = dynamic_cast<TListBox*>(control); list && index >= 0 && index < list->GetItems()->Count())
    item = list->GetItems()->Get(index);
  else if (auto* view = dynamic_cast<TListView*>(control); view && index >= 0 && index < view->GetItems()->Count())
    item = view->GetItems()->Item(index)->GetCaption();
  else
    return;
  Guarded([&] { control->ChooseItem(item); });
  self->AfterInput();
}

void BackendBridge::OnClose(void* context, KwWidget widget) {
  auto* self = static_cast<BackendBridge*>(context);
  auto* form = dynamic_cast<TForm*>(self->ControlOf(widget));
  if (!form) return;
  // Only the form's own close handling runs; its widget is not destroyed here.
  Guarded([&] { form->Close(); });
  self->AfterInput();
}

void BackendBridge::OnIdle(void* context) {
  auto* self = static_cast<BackendBridge*>(context);
  // Unlike the input callbacks, nothing is marked dirty here: only posted messages run, and Sync
  // pushes what is already pending.
  Guarded([] { MessageQueue::Instance().ProcessAll(); });
  self->Sync();
}
