#pragma once
// Method values. An event property holds a callable together with its identity: the object the
// handler belongs to and the handler's published name. Events can therefore be read, kept under a
// name, replaced by another handler and restored later, and two reads of the same handler compare
// equal. TMethod is the untyped form that property access by name moves around; TEvent<Args...>
// is the typed form a class stores and calls.

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

class TObject;

// A handler that does not fit the event it is assigned to.
class EMethodError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TMethod {
  std::any Code;               // std::function<void(Args...)> of the event's signature; empty = nil
  const void* Data = nullptr;  // the object the handler belongs to
  std::string Name;            // the handler's published name, empty for an anonymous handler

  bool Assigned() const { return Code.has_value(); }
  explicit operator bool() const { return Assigned(); }
  // Same handler: both nil, or same object and same name. Anonymous handlers only equal themselves
  // through their identity (Data), so give them one when they must be recognised later.
  bool operator==(const TMethod& other) const {
    if (!Assigned() || !other.Assigned()) return Assigned() == other.Assigned();
    return Data == other.Data && Name == other.Name;
  }
};

template <class... Args>
class TEvent {
 public:
  using Function = std::function<void(Args...)>;

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  // An anonymous handler; `data` identifies it (e.g. the object that installed it).
  TEvent(Function code, const void* data = nullptr, std::string name = {})
      : FCode(std::move(code)), FData(data), FName(std::move(name)) {}
  // A handler bound to a member function of an object.
  template <class C>
  TEvent(C* object, void (C::*method)(Args...), std::string name = {})
      : FCode([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }),
        FData(object),
        FName(std::move(name)) {}

  // The untyped method value; reading a nil event gives a nil method.
  TMethod Method() const {
    if (!FCode) return {};
    return TMethod{std::any(FCode), FData, FName};
  }
  // The typed event from a method value; a handler of another signature raises EMethodError.
  static TEvent FromMethod(const TMethod& method) {
    if (!method.Assigned()) return {};
    const auto* code = std::any_cast<Function>(&method.Code);
    if (!code) throw EMethodError("Handler '" + method.Name + "' does not match the event's parameters");
    return TEvent(*code, method.Data, method.Name);
  }

  bool Assigned() const { return static_cast<bool>(FCode); }
  explicit operator bool() const { return Assigned(); }
  const void* Data() const { return FData; }
  const std::string& Name() const { return FName; }

  // Calls the handler when one is assigned; a nil event does nothing.
  void operator()(Args... args) const {
    if (FCode) FCode(std::forward<Args>(args)...);
  }

  bool operator==(const TEvent& other) const { return Method() == other.Method(); }

 private:
  Function FCode;
  const void* FData = nullptr;
  std::string FName;
};
