#pragma once
// The folder of the programs and libraries we build: the one this test program runs from.

#include <filesystem>
#include <string>

inline std::string BuildBinFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}
