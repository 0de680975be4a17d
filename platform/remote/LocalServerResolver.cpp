/*
 * Resolve turns a program ID into an object from a server library. It asks the registry for the
 * library path, loads the library once per path under a lock and fetches its exported factory. It
 * then calls the factory with a 512-byte error buffer and turns every failure into EOleException.
 * AnswerServerObject is the library side of the same factory contract.
 */
#include "LocalServerResolver.h"

#include <cstring>
#include <map>
#include <mutex>

#include "ClassRegistry.h"
#include "DynamicLibrary.h"
#include "Registry.h"

namespace {

// Guards the map in Loaded and the loading itself; the factory call runs after the lock is
// released, so a slow object creation does not hold up other loads.
std::mutex LoadLock;

// Libraries loaded so far by the path the registry gives, kept until the process ends.
DynamicLibrary& Loaded(const std::string& path) {
  // Entries are never removed, so the DynamicLibrary references and the factory pointers taken
  // from them stay valid for the rest of the process.
  static std::map<std::string, DynamicLibrary> libraries;
  auto found = libraries.find(path);
  if (found != libraries.end()) return found->second;
  // When constructing the DynamicLibrary throws, std::map inserts nothing, so a later Resolve for
  // the same path tries the load again.
  return libraries.try_emplace(path, path).first->second;
}

}  // namespace

void LocalServerResolver::Install() { ClassRegistry::SetResolver(&LocalServerResolver::Resolve); }

DispatchPtr LocalServerResolver::Resolve(const std::string& progId) {
  std::string path = ProgIDLibraryPath(progId);
  // A program ID with no library gives nullptr, not an error.
  if (path.empty()) return nullptr;
  LocalServerFactory* factory = nullptr;
  {
    std::lock_guard lock(LoadLock);
    try {
      factory = Loaded(path).Function<LocalServerFactory>(FactoryName);
    } catch (const EDynamicLibraryError& e) {
      throw EOleException("Cannot load the server library of " + progId + ": " + e.what());
    }
  }
  if (!factory) throw EOleException("The library " + path + " serves no automation objects");
  char error[512] = {};
  DispatchPtr object;
  // A non-zero answer and a null object both count as refusal; the zeroed buffer lets an empty
  // message fall back to the generic text.
  if (factory(progId.c_str(), &object, error, sizeof error) != 0 || !object)
    throw EOleException(error[0] ? std::string(error) : "The library " + path + " cannot create " + progId);
  return object;
}

int AnswerServerObject(const char* progId, DispatchPtr* object, char* error, size_t errorSize,
                       const std::function<DispatchPtr(std::string_view progId)>& make) {
  try {
    if (!progId || !object) throw EOleException("No program ID or result given");
    DispatchPtr made = make(progId);
    if (!made) throw EOleException(std::string("Invalid class string: ") + progId);
    *object = std::move(made);
    return 0;
  } catch (const std::exception& e) {
    if (error && errorSize > 0) {
      // The copy is truncated to fit, for example errorSize 512 and a 600-character message gives
      // 511 bytes plus the terminator.
      std::strncpy(error, e.what(), errorSize - 1);
      error[errorSize - 1] = '\0';
    }
    return -1;
  }
}
