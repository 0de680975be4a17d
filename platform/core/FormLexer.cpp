/*
 * Splits form description text into tokens: identifiers, integers, floats, strings, one-character
 * symbols and, on request, hex binary blocks. Peek scans one token ahead and caches it, and Next
 * returns the cached token or scans a new one. Advance tracks line and column as bytes are
 * consumed, and each token records where it starts. Every error goes through Fail, which throws
 * EFormDescriptionError with the file name and that position.
 */
#include "FormLexer.h"

#include <cstdlib>

#include "Utf8Text.h"

EFormDescriptionError::EFormDescriptionError(const std::string& file, int line, int column, const std::string& message)
    : std::runtime_error(file + "(" + std::to_string(line) + ":" + std::to_string(column) + "): " + message),
      FFile(file),
      FLine(line),
      FColumn(column),
      FMessage(message) {}

namespace {

// Only ASCII letters and '_' start an identifier. Any byte above 127 outside a string reaches
// Scan's "Unexpected character" error.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Relies on IsHex having passed. c | 0x20 lowers 'A'..'F', so 'B' gives 11.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
void AppendCodePoint(std::string& text, char32_t code) { text += FromCodePoints(std::u32string_view(&code, 1)); }

}  // namespace

FormLexer::FormLexer(std::string_view text, std::string fileName) : FText(text), FFileName(std::move(fileName)) {
  if (FText.substr(0, 3) == "\xEF\xBB\xBF") FIndex = 3;  // a UTF-8 byte-order mark
}

void FormLexer::Fail(const FormPosition& position, const std::string& message) const {
  throw EFormDescriptionError(FFileName, position.Line, position.Column, message);
}

// At the end of text Advance does nothing, so loops that test the current character cannot run
// past the end. A newline resets the column, while '\r' counts as a column.
void FormLexer::Advance() {
  if (FIndex >= FText.size()) return;
  char c = FText[FIndex++];
  if (c == '\n') {
    ++FLine;
    FColumn = 1;
  } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
    ++FColumn;  // columns count characters, not UTF-8 continuation bytes
  }
}

// Every byte up to ' ' counts as blank, including tabs, CR and LF.
void FormLexer::SkipBlanks() {
  while (FIndex < FText.size() && static_cast<unsigned char>(Current()) <= ' ') Advance();
}

// Peek scans at most once until Next takes the token, so a Peek followed by Next returns the same
// token.
const FormToken& FormLexer::Peek() {
  if (!FHasPeek) {
    FPeek = Scan();
    FHasPeek = true;
  }
  return FPeek;
}

FormToken FormLexer::Next() {
  if (FHasPeek) {
    FHasPeek = false;
    return FPeek;
  }
  return Scan();
}

FormToken FormLexer::Scan() {
  SkipBlanks();
  FormToken token;
  token.Position = Here();
  char c = Current();
  // Scan treats '\0' from Current() as the end of text and returns a token of the default kind,
  // positioned at the end.
  if (c == '\0') return token;
  if (IsIdentStart(c)) {
    token.TokenKind = FormToken::Kind::Ident;
    while (IsIdentStart(Current()) || IsDigit(Current())) {
      token.Text += Current();
      Advance();
    }
    return token;
  }
  if (IsDigit(c) || c == '$') return ScanNumber();
  if (c == '\'' || c == '#') return ScanString();
  // Each symbol is a single character, so ":=" arrives as ':' then '='. A minus sign is always a
  // symbol, never part of a number.
  if (std::string_view(":=[](){}<>,.+-").find(c) != std::string_view::npos) {
    token.TokenKind = FormToken::Kind::Symbol;
    token.Text = std::string(1, c);
    Advance();
    return token;
  }
  Fail(token.Position, std::string("Unexpected character '") + c + "'");
}

FormToken FormLexer::ScanNumber() {
  FormToken token;
  token.Position = Here();
  token.TokenKind = FormToken::Kind::Integer;
  if (Current() == '$') {
    Advance();
    if (!IsHex(Current())) Fail(token.Position, "Hexadecimal digits expected after '$'");
    uint64_t value = 0;
    while (IsHex(Current())) {
      value = value * 16 + static_cast<uint64_t>(HexValue(Current()));
      Advance();
    }
    // Hex digits accumulate in uint64_t and are reinterpreted as int64_t, so $FFFFFFFFFFFFFFFF
    // gives -1 and longer literals wrap.
    token.Integer = static_cast<int64_t>(value);
    return token;
  }
  std::string digits;
  while (IsDigit(Current())) {
    digits += Current();
    Advance();
  }
  bool isFloat = false;
  // A '.' is read as a decimal point only when a digit follows, so in "1." the '.' stays a symbol
  // for the parser.
  if (Current() == '.' && FIndex + 1 < FText.size() && IsDigit(FText[FIndex + 1])) {
    isFloat = true;
    digits += '.';
    Advance();
    while (IsDigit(Current())) {
      digits += Current();
      Advance();
    }
  }
  if (Current() == 'E' || Current() == 'e') {
    isFloat = true;
    digits += 'e';
    Advance();
    if (Current() == '+' || Current() == '-') {
      digits += Current();
      Advance();
    }
    if (!IsDigit(Current())) Fail(Here(), "Exponent digits expected");
    while (IsDigit(Current())) {
      digits += Current();
      Advance();
    }
  }
  if (isFloat) {
    token.TokenKind = FormToken::Kind::Float;
    token.Float = std::strtod(digits.c_str(), nullptr);
  } else {
    // strtoll saturates at the int64 limits when the digits overflow.
    token.Integer = std::strtoll(digits.c_str(), nullptr, 10);
  }
  return token;
}

// A string: '...' runs (a doubled quote is a quote) and #nnn / #$hh character codes, adjacent
// without blanks. Codes are Unicode code units; a surrogate pair makes one character, and a
// surrogate without its partner becomes U+FFFD.
FormToken FormLexer::ScanString() {
  FormToken token;
  token.Position = Here();
  token.TokenKind = FormToken::Kind::String;
  // Any quoted run or non-low code between a high surrogate and its partner flushes it. For
  // example, #$D83D'x' gives U+FFFD followed by x.
  char32_t pendingHigh = 0;
  auto flushHigh = [&] {
    if (pendingHigh) AppendCodePoint(token.Text, 0xFFFD);
    pendingHigh = 0;
  };
  while (Current() == '\'' || Current() == '#') {
    if (Current() == '\'') {
      flushHigh();
      FormPosition start = Here();
      Advance();
      while (true) {
        // A string may not span lines. End of text, CR or LF before the closing quote raises an
        // error at the opening quote.
        if (FIndex >= FText.size() || Current() == '\n' || Current() == '\r') Fail(start, "Unterminated string");
        if (Current() == '\'') {
          Advance();
          // A quote followed by another quote is one literal quote, and any other next character
          // ends the run; for example, 'it''s' gives it's.
          if (Current() != '\'') break;
        }
        token.Text += Current();
        Advance();
      }
      continue;
    }
    FormPosition start = Here();
    Advance();
    uint32_t code = 0;
    if (Current() == '$') {
      Advance();
      if (!IsHex(Current())) Fail(start, "Character code expected after '#$'");
      while (IsHex(Current())) {
        code = code * 16 + static_cast<uint32_t>(HexValue(Current()));
        Advance();
        // The range is checked after each digit, so a long run of digits fails before the code can
        // overflow 32 bits.
        if (code > 0x10FFFF) Fail(start, "Character code out of range");
      }
    } else {
      if (!IsDigit(Current())) Fail(start, "Character code expected after '#'");
      while (IsDigit(Current())) {
        code = code * 10 + static_cast<uint32_t>(Current() - '0');
        Advance();
        if (code > 0x10FFFF) Fail(start, "Character code out of range");
      }
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      flushHigh();
      pendingHigh = code;
    } else if (code >= 0xDC00 && code <= 0xDFFF && pendingHigh) {
      // For example, #$D83D#$DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
      AppendCodePoint(token.Text, 0x10000 + ((pendingHigh - 0xD800) << 10) + (code - 0xDC00));
      pendingHigh = 0;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      AppendCodePoint(token.Text, 0xFFFD);
    } else {
      flushHigh();
      AppendCodePoint(token.Text, code);
    }
  }
  flushHigh();
  return token;
}

// Reads hex digit pairs as raw bytes up to a closing '}', with blanks allowed between digits; for
// example, "0A ff }" gives bytes 0x0A and 0xFF. It starts at the current position and does not
// look for an opening '{'.
FormToken FormLexer::NextBinary() {
  FormToken token;
  token.Position = Here();
  token.TokenKind = FormToken::Kind::Binary;
  int pending = -1;
  while (true) {
    SkipBlanks();
    char c = Current();
    if (c == '}') {
      Advance();
      break;
    }
    if (!IsHex(c)) Fail(Here(), c == '\0' ? "Unterminated binary data" : "Hexadecimal digit expected in binary data");
    if (pending < 0) {
      pending = HexValue(c);
    } else {
      token.Text += static_cast<char>(pending * 16 + HexValue(c));
      pending = -1;
    }
    Advance();
  }
  if (pending >= 0) Fail(token.Position, "Odd number of hexadecimal digits in binary data");
  // Any cached token is discarded, so the next Peek or Next scans from just after the '}'.
  FHasPeek = false;
  return token;
}
