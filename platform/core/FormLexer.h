#pragma once
// Splits form-description text into tokens, keeping the line and column of each.

#include <string>
#include <string_view>

#include "FormDescription.h"

struct FormToken {
  enum class Kind { End, Ident, Integer, Float, String, Symbol, Binary };
  Kind TokenKind = Kind::End;
  std::string Text;  // identifier, symbol character, string value (UTF-8) or binary bytes
  int64_t Integer = 0;
  double Float = 0;
  FormPosition Position;
};

class FormLexer {
 public:
  FormLexer(std::string_view text, std::string fileName);

  const FormToken& Peek();
  FormToken Next();
  // Reads hexadecimal digits up to the closing "}" after a "{" was taken.
  FormToken NextBinary();
  [[noreturn]] void Fail(const FormPosition& position, const std::string& message) const;
  const std::string& FileName() const { return FFileName; }

 private:
  FormToken Scan();
  void SkipBlanks();
  char Current() const { return FIndex < FText.size() ? FText[FIndex] : '\0'; }
  void Advance();
  FormToken ScanNumber();
  FormToken ScanString();
  FormPosition Here() const { return {FLine, FColumn}; }

  std::string_view FText;
  std::string FFileName;
  size_t FIndex = 0;
  int FLine = 1;
  int FColumn = 1;
  bool FHasPeek = false;
  FormToken FPeek;
};
