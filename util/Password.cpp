/*
 * Converts database passwords to and from their scrambled text. Encoding turns the UTF-8 password
 * into ANSI code page bytes, or takes the empty-password marker for an empty password, then
 * rotates each byte right by its 1-based position and writes two hex digits. Decoding undoes these
 * steps in reverse order, and any failure is reported to the alert log.
 */
#include "Password.h"

#include <cstdint>

#include "AlertLog.h"
#include "CodePage.h"
#include "Format.h"
#include "SystemInfo.h"

namespace {

uint8_t RotateRight(uint8_t byte, int count) {
  // Rotating by 8 gives the byte back, so position 9 turns like position 1. Example: 'A' (0x41) at
  // position 1 rotates right to 0xa0, written "a0", and DecodeBytes rotates 0xa0 left by 1 back to
  // 0x41.
  count %= 8;
  return count == 0 ? byte : static_cast<uint8_t>((byte >> count) | (byte << (8 - count)));
}

uint8_t RotateLeft(uint8_t byte, int count) {
  count %= 8;
  return count == 0 ? byte : static_cast<uint8_t>((byte << count) | (byte >> (8 - count)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeBytes(std::string_view scrambled) {
  std::string bytes;
  // i counts digit pairs from 1, matching the encoder's positions. A last unpaired digit is not
  // read, and an empty text gives no bytes.
  for (size_t i = 1; 2 * i <= scrambled.size(); ++i) {
    int high = HexDigit(scrambled[2 * i - 2]);
    int low = HexDigit(scrambled[2 * i - 1]);
    if (high < 0 || low < 0)
      throw EConvertError("'" + std::string(scrambled.substr(2 * i - 2, 2)) + "' is not a valid hexadecimal value");
    bytes += static_cast<char>(RotateLeft(static_cast<uint8_t>(high * 16 + low), static_cast<int>(i)));
  }
  return bytes;
}

std::string ScrambleBytes(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string result;
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t byte = RotateRight(static_cast<uint8_t>(bytes[i]), static_cast<int>(i + 1));
    result += digits[byte >> 4];
    result += digits[byte & 15];
  }
  return result;
}

}  // namespace

std::string EncodePassword(std::string_view password) {
  return ScrambleBytes(password.empty() ? std::string(EmptyPasswordMarker) : EncodeCodePage(password, AnsiCodePage()));
}

std::string DecodePassword(std::string_view scrambled) {
  try {
    std::string bytes = DecodeBytes(scrambled);
    // The marker is compared on the raw bytes, before any code page conversion, and turns back
    // into the empty password.
    if (bytes == EmptyPasswordMarker) return {};
    return DecodeCodePage(bytes, AnsiCodePage());
  } catch (const std::exception& error) {
    // The routine name is ASCII: its bytes are the same in every code page.
    WriteExceptionAlert(&error, ScrambleBytes("DecodeSQLSa"), "解析 Sa 时发生错误!");
    return std::string(PasswordErrorMarker);
  }
}
