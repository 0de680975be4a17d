#pragma once
// A shared library loaded by name, unloaded when the object goes. Names are given as the suite
// gives them: "Ravedadivi.dll" is looked for as libRavedadivi.so, then Ravedadivi.so, first in
// the folder of the module this code is linked into, then on the system's library search path.
// A name with a folder ("/opt/kwt/S_PKG/ZELR07S.DLL", "\" read as "/") is looked for in that
// folder only. A name without ".dll" is taken as the file's own name.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EDynamicLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DynamicLibrary {
 public:
  // Loads the library; raises EDynamicLibraryError when no candidate file loads.
  explicit DynamicLibrary(std::string_view name);
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  ~DynamicLibrary();

  // The file that was loaded.
  const std::string& FileName() const { return FFileName; }
  // The export of that name, or nullptr.
  void* Symbol(std::string_view name) const;
  template <class F>
  F* Function(std::string_view name) const {
    return reinterpret_cast<F*>(Symbol(name));
  }

  // The files tried for a name, in order; ownFolder ends in "/". Entries without "/" are
  // handed to the system's search.
  static std::vector<std::string> Candidates(std::string_view name, std::string_view ownFolder);

 private:
  void* FHandle = nullptr;
  std::string FFileName;
};
