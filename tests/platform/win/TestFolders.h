#pragma once
// Test helpers: a temporary folder removed afterwards, and an environment variable set for the
// duration of a test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class ScopedTempDir {
 public:
  ScopedTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kwtest_XXXXXX").string();
    FPath = mkdtemp(pattern.data());
    FPath += '/';
  }
  ~ScopedTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  // The folder, ending in "/".
  const std::string& Path() const { return FPath; }
  // Writes a file below the folder (making its folders) and answers its full name.
  std::string Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = FPath + relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }

 private:
  std::string FPath;
};

class ScopedEnv {
 public:
  // Sets the variable, or removes it when value is nullptr.
  ScopedEnv(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() {
    if (FOld)
      setenv(FName.c_str(), FOld->c_str(), 1);
    else
      unsetenv(FName.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FOld;
};

inline std::string ReadFileText(const std::string& fileName) {
  std::ifstream stream(fileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}
