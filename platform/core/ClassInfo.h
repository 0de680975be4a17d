#pragma once
// Run-time class information: class name, parent class, a factory, published properties,
// published methods and message handlers. Every class registers all of this in one place, its
// StaticClass() (see ClassBuilder.h). The class list finds classes by name for form loading.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TMessage.h"
#include "PropInfo.h"

class TComponent;

class EClassNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MethodInfo {
  std::string Name;
  // The method bound to an instance of the class, as a method value named Name.
  std::function<TMethod(TObject&)> Bind;
};

// A published field: a pointer member the form reader sets to the owned component of that name.
struct FieldInfo {
  std::string Name;
  // Stores the component (nullptr clears); a component of the wrong class raises EClassNotFound.
  std::function<void(TObject& self, TComponent* component)> Set;
  std::function<TComponent*(const TObject& self)> Get;
};

using MessageHandler = std::function<void(TObject&, TMessage&)>;

class ClassInfo {
 public:
  using Factory = std::function<TComponent*(TComponent* owner)>;

  ClassInfo(std::string name, const ClassInfo* parent);
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::string& Name() const { return FName; }
  const ClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const ClassInfo& other) const;
  bool InheritsFrom(std::string_view className) const;  // letter case ignored

  // Properties of the class and its ancestors (letter case ignored); nullptr when none.
  const PropInfo* FindProp(std::string_view name) const;
  // Every property, the top-most ancestor's first, each class's in registration order.
  std::vector<const PropInfo*> Props() const;
  const std::vector<PropInfo>& OwnProps() const { return FProps; }

  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  std::vector<const MethodInfo*> Methods() const;
  // The handler of the most derived class that registers one for the message; nullptr when none.
  const MessageHandler* FindMessageHandler(uint32_t msg) const;

  bool CanCreate() const { return static_cast<bool>(FFactory); }
  // A new instance owned by `owner`; a class without factory raises EClassNotFound.
  TComponent* Create(TComponent* owner) const;

 private:
  template <class T>
  friend class ClassBuilder;

  std::string FName;
  const ClassInfo* FParent;
  Factory FFactory;
  std::vector<PropInfo> FProps;
  std::vector<MethodInfo> FMethods;
  std::vector<FieldInfo> FFields;
  std::map<uint32_t, MessageHandler> FMessages;
};

// The class list, for finding classes by name.
void RegisterClass(const ClassInfo& info);
const ClassInfo* FindClass(std::string_view name);  // letter case ignored; nullptr when unknown
const ClassInfo& GetClass(std::string_view name);   // raises EClassNotFound
std::vector<const ClassInfo*> RegisteredClasses();  // in registration order
