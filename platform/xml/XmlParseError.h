#pragma once
// Why a parse failed. Code 0 means the parse succeeded; libxml2's error numbers are positive;
// refusals of this layer itself are the negative constants below.

#include <string>

struct XmlParseError {
  // The text or file is larger than XmlDocument::MaxSize.
  static constexpr int TooLarge = -1;
  // The file could not be opened or read.
  static constexpr int Unreadable = -2;
  // The document declares an external entity; nothing outside the document is ever read.
  static constexpr int ExternalEntity = -3;
  // The document's references to declared entities go beyond the limits of XmlParser.h.
  static constexpr int EntityExpansion = -4;

  int Code = 0;
  std::string Reason;
  // Where the parser stopped, counted from 1; 0 when it does not apply.
  int Line = 0;
  int Column = 0;

  bool Failed() const { return Code != 0; }
};
