#pragma once
// Creates server objects on this computer from the libraries the registry file names for their
// program IDs (HKEY_CLASSES_ROOT\<ProgID>\InprocServer32). A server library exports
//   extern "C" int KwCreateServerObject(const char* progId, DispatchPtr* object,
//                                       char* error, size_t errorSize);
// answering 0 with the object, or non-zero with a reason in `error`. A loaded library stays
// loaded for the life of the process, since its objects may live as long.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "Dispatch.h"

extern "C" {
using LocalServerFactory = int(const char* progId, DispatchPtr* object, char* error, size_t errorSize);
}

class LocalServerResolver {
 public:
  static constexpr const char* FactoryName = "KwCreateServerObject";

  // Installs the resolver in the class registry: program IDs not registered in this process are
  // then looked up in the registry file.
  static void Install();
  // The object for the program ID, or nullptr when the registry file names no library for it;
  // raises EOleException when the library cannot be loaded or refuses.
  static DispatchPtr Resolve(const std::string& progId);
};

// The library side of the factory, for a library's KwCreateServerObject: the object `make` gives
// for the program ID (nullptr when the ID is not this library's), else non-zero with the reason in
// `error`. Nothing raises out of it.
int AnswerServerObject(const char* progId, DispatchPtr* object, char* error, size_t errorSize,
                       const std::function<DispatchPtr(std::string_view progId)>& make);
