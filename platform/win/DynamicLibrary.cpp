/*
 * Finds and loads a shared library from a suite-style name. Candidates turns the name into an
 * ordered list of file names, and the constructor walks that list, calling dlopen on each until
 * one loads; it then keeps the handle and the file name. The object owns the handle: moves pass it
 * on and leave the source null, and the destructor or a move assignment closes it with dlclose.
 * Symbol and Function look up exports through that handle.
 */
#include "DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "FilePath.h"
#include "SystemInfo.h"
#include "Text.h"

std::vector<std::string> DynamicLibrary::Candidates(std::string_view name, std::string_view ownFolder) {
  std::string path = ToPosixPath(Trim(name));
  std::string folder = ExtractFilePath(path);
  std::string file = path.substr(folder.size());
  // Example: "sub\\Foo.dll" gives folder "sub/" and file "Foo.dll", so the list is
  // ["sub/libFoo.so", "sub/Foo.so"]. A file named just ".dll" is not longer than four characters,
  // so it is kept as it is.
  bool dll = file.size() > 4 && SameText(std::string_view(file).substr(file.size() - 4), ".dll");
  std::vector<std::string> files;
  if (dll) {
    std::string base = file.substr(0, file.size() - 4);
    files = {"lib" + base + ".so", base + ".so"};
  } else {
    files = {file};
  }
  std::vector<std::string> result;
  if (!folder.empty()) {
    for (const std::string& f : files) result.push_back(folder + f);
    return result;
  }
  for (const std::string& f : files) result.push_back(std::string(ownFolder) + f);
  for (const std::string& f : files) result.push_back(f);
  return result;
}

DynamicLibrary::DynamicLibrary(std::string_view name) {
  std::string firstError;
  for (const std::string& candidate : Candidates(name, ThisModuleFolder())) {
    // Bare names go to dlopen's own search, so only entries with a folder are checked on disk
    // first.
    bool searched = candidate.find('/') == std::string::npos;
    if (!searched && !FileExists(candidate)) continue;
    FHandle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (FHandle) {
      FFileName = candidate;
      return;
    }
    // A file that exists but fails to load says more than a name the search did not find.
    if (firstError.empty() || !searched) firstError = dlerror();
  }
  // The message carries the error of the last failing file with a folder, or else that of the
  // first bare name that failed.
  throw EDynamicLibraryError("Cannot load library " + std::string(name) +
                             (firstError.empty() ? std::string() : ": " + firstError));
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)), FFileName(std::move(other.FFileName)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    if (FHandle) dlclose(FHandle);
    FHandle = std::exchange(other.FHandle, nullptr);
    FFileName = std::move(other.FFileName);
  }
  return *this;
}

DynamicLibrary::~DynamicLibrary() {
  if (FHandle) dlclose(FHandle);
}

void* DynamicLibrary::Symbol(std::string_view name) const {
  if (!FHandle) return nullptr;
  return dlsym(FHandle, std::string(name).c_str());
}
