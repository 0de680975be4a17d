/*
 * Keeps one process-wide table of factories, keyed by lower-cased program ID, plus a fallback
 * resolver, all behind a single mutex. Create copies the matching factory and the resolver under
 * the lock and calls them after releasing it. This lets a factory register or create objects
 * itself.
 */
#include "ClassRegistry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace {

std::string Key(std::string id) {
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
  return id;
}

struct State {
  std::mutex Lock;
  std::map<std::string, ClassRegistry::Factory> Factories;
  ClassRegistry::Resolver Resolver;
};

State& Registry() {
  static State state;
  return state;
}

}  // namespace

void ClassRegistry::Register(const std::string& progId, Factory factory) {
  std::lock_guard lock(Registry().Lock);
  Registry().Factories[Key(progId)] = std::move(factory);
}

void ClassRegistry::Unregister(const std::string& progId) {
  std::lock_guard lock(Registry().Lock);
  Registry().Factories.erase(Key(progId));
}

void ClassRegistry::SetResolver(Resolver resolver) {
  std::lock_guard lock(Registry().Lock);
  Registry().Resolver = std::move(resolver);
}

DispatchPtr ClassRegistry::Create(const std::string& progId) {
  Factory factory;
  Resolver resolver;
  {
    std::lock_guard lock(Registry().Lock);
    auto found = Registry().Factories.find(Key(progId));
    if (found != Registry().Factories.end()) factory = found->second;
    resolver = Registry().Resolver;
  }
  // A registered factory is used even if it answers nullptr; the resolver is asked only when no
  // factory is registered.
  DispatchPtr object = factory ? factory() : resolver ? resolver(progId) : nullptr;
  if (!object) throw EOleException("Invalid class string: " + progId);
  return object;
}
