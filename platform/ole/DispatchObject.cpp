/*
 * Serves automation calls from a table of named members, kept in a map ordered without regard to
 * ASCII letter case, so lookups ignore case. Subclasses register handlers through Method and
 * Property, and Invoke finds the name and picks the handler its invoke kind allows.
 */
#include "DispatchObject.h"

#include <algorithm>
#include <cctype>

bool DispatchObject::LessNoCase::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Each registration sets only its own handlers, so a method and a property of the same name share
// one entry.
void DispatchObject::Method(std::string name, Handler handler) { FMembers[std::move(name)].Call = std::move(handler); }

void DispatchObject::Property(std::string name, Getter getter, Setter setter) {
  Member& member = FMembers[std::move(name)];
  member.Get = std::move(getter);
  member.Set = std::move(setter);
}

Variant& DispatchObject::Arg(std::span<Variant> args, size_t index) {
  if (index >= args.size()) throw EOleException("Invalid number of parameters");
  return args[index];
}

Variant DispatchObject::Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) {
  auto found = FMembers.find(std::string(name));
  if (found == FMembers.end()) throw EOleException("Unknown name: " + std::string(name));
  const Member& member = found->second;
  switch (kind) {
    case InvokeKind::Method:
    case InvokeKind::PropertyGet:
      // A method handler answers both calls and property gets with any arguments; a getter answers
      // only when no arguments were passed.
      if (member.Call) return member.Call(args);
      if (member.Get && args.empty()) return member.Get();
      break;
    case InvokeKind::PropertyPut:
      // A put needs exactly one argument, the new value; anything else falls through to the error.
      if (member.Set && args.size() == 1) {
        member.Set(args[0]);
        return {};
      }
      break;
  }
  throw EOleException("Member not found or not usable this way: " + std::string(name));
}
