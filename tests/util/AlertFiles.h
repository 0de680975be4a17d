#pragma once
// Reading alert files back in tests: the lines of a file without their time stamps.

#include <regex>
#include <string>
#include <vector>

#include "TestFolders.h"

// The file's CR LF lines with the leading "[...] " stamp removed; a line that does not start with
// a stamp is kept whole (it continues the line before).
inline std::vector<std::string> AlertLines(const std::string& fileName) {
  static const std::regex stamp(R"(^\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}(:\d{3})?\] )");
  std::string text = ReadFileText(fileName);
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(std::regex_replace(text.substr(start, end - start), stamp, "", std::regex_constants::format_first_only));
    start = end + 2;
  }
  return lines;
}
