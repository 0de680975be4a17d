/*
 * Routes the by-value conveniences to the one virtual Invoke, choosing the invoke kind; the callee
 * works on the local copies, so by-reference changes do not reach the caller's values.
 */
#include "Dispatch.h"

Variant Dispatch::Call(std::string_view name, std::vector<Variant> args) {
  return Invoke(name, InvokeKind::Method, args);
}

Variant Dispatch::Get(std::string_view name, std::vector<Variant> args) {
  return Invoke(name, InvokeKind::PropertyGet, args);
}

void Dispatch::Set(std::string_view name, Variant value) {
  // The new value is the only argument and so also the last, as a property put requires.
  Variant args[] = {std::move(value)};
  Invoke(name, InvokeKind::PropertyPut, args);
}

Variant CallMethod(const Variant& object, std::string_view name, std::vector<Variant> args) {
  DispatchPtr target = object.IsDispatch() ? object.ToDispatch() : nullptr;
  if (!target) throw EOleException("Variant does not reference an automation object (calling " + std::string(name) + ")");
  return target->Call(name, std::move(args));
}
