#pragma once
// An automation object whose members are registered by name: the base of every object we serve
// (host objects, services, server objects, test doubles).

#include <functional>
#include <map>
#include <string>

#include "Dispatch.h"

class DispatchObject : public Dispatch {
 public:
  using Handler = std::function<Variant(std::span<Variant> args)>;
  using Getter = std::function<Variant()>;
  using Setter = std::function<void(const Variant& value)>;

  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override;

 protected:
  // A method; it also answers a property get of the same name, as late binding may ask either.
  void Method(std::string name, Handler handler);
  // A property; without a setter it is read-only.
  void Property(std::string name, Getter getter, Setter setter = {});
  // The argument at `index`, or an error naming the member when the caller passed too few.
  static Variant& Arg(std::span<Variant> args, size_t index);

 private:
  struct Member {
    Handler Call;
    Getter Get;
    Setter Set;
  };
  struct LessNoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::map<std::string, Member, LessNoCase> FMembers;
};
