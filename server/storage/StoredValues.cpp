/*
 * Joins line lists into one text and back, and turns an identifier of exactly fourteen digits into
 * its number.
 */
#include "StoredValues.h"

#include <sstream>

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int64_t JobNumber(const std::string& jobId) {
  // For example, "12345678901234" gives 12345678901234, while "1234" or "1234567890123x" gives -1.
  if (jobId.size() != 14) return -1;
  for (char c : jobId)
    if (c < '0' || c > '9') return -1;
  return std::stoll(jobId);
}
