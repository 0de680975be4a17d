/*
 * Path helpers for POSIX paths. ToPosixPath and ExtractFilePath split suite-style names, and
 * IncludeTrailingSlash builds folder names. The filesystem checks pass a std::error_code, so
 * failures come back as false or empty instead of raising.
 */
#include "FilePath.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

std::string ToPosixPath(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::string IncludeTrailingSlash(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

std::string ExtractFilePath(std::string_view fileName) {
  size_t slash = fileName.rfind('/');
  // Example: "/opt/x/lib.so" gives "/opt/x/", and "lib.so" gives "".
  return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

bool ForceDirectories(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Success is judged by the folder existing afterwards, so a folder that was already there also
  // gives true.
  return std::filesystem::is_directory(folder, ec);
}

std::string ReadTextFile(const std::string& fileName) {
  std::ifstream stream(fileName, std::ios::binary);
  if (!stream) return {};
  std::ostringstream buffer;
  buffer << stream.rdbuf();
  std::string text = buffer.str();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fileName, ec);
}

bool DirectoryExists(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec);
}
