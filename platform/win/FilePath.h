#pragma once
// Path texts. Paths are POSIX with "/" as separator; settings written for other systems may use
// "\", which is accepted wherever a path is read from a file.

#include <string>
#include <string_view>

// The path with every "\" turned into "/".
std::string ToPosixPath(std::string_view path);
// The path with a "/" at its end (an empty path stays empty).
std::string IncludeTrailingSlash(std::string_view path);
// The folder part of a file name, ending with "/" (empty when the name has no folder).
std::string ExtractFilePath(std::string_view fileName);
// Creates the folder with all missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& folder);
// The file's text without a leading UTF-8 byte-order mark; empty when it cannot be read.
std::string ReadTextFile(const std::string& fileName);
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& folder);
