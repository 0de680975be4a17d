#pragma once
// Creates automation objects by program ID (e.g. "RuvariVodivovO.dmReportCounter").
// Factories registered in this process come first; an ID not registered here is handed to the
// resolver, which finds it elsewhere (the registry file's class entries).

#include <functional>
#include <string>

#include "Dispatch.h"

class ClassRegistry {
 public:
  using Factory = std::function<DispatchPtr()>;
  // Answers nullptr when it does not know the ID.
  using Resolver = std::function<DispatchPtr(const std::string& progId)>;

  static void Register(const std::string& progId, Factory factory);
  static void Unregister(const std::string& progId);
  static void SetResolver(Resolver resolver);
  // The new object; raises EOleException "Invalid class string" for an unknown ID.
  static DispatchPtr Create(const std::string& progId);
};

inline DispatchPtr CreateOleObject(const std::string& progId) { return ClassRegistry::Create(progId); }
