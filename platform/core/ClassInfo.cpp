/*
 * Implements lookup over a class's parent chain, plus the process-wide class list. Each Find*
 * walks from this class up through FParent and returns the first match, so a descendant's
 * registration wins over an ancestor's. Names are compared with SameText, so letter case is
 * ignored. The class list holds only pointers to ClassInfo objects owned elsewhere.
 */
#include "ClassInfo.h"

#include "Text.h"

namespace {

// A function-local static is constructed on first call, so registrations made while other static
// objects are being initialized still find the list.
std::vector<const ClassInfo*>& ClassList() {
  static std::vector<const ClassInfo*> list;
  return list;
}

}  // namespace

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent) : FName(std::move(name)), FParent(parent) {}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  // The walk starts at this class itself, so every class inherits from itself. It stops at a null
  // parent.
  for (const ClassInfo* c = this; c; c = c->FParent)
    if (c == &other) return true;
  return false;
}

bool ClassInfo::InheritsFrom(std::string_view className) const {
  for (const ClassInfo* c = this; c; c = c->FParent)
    if (SameText(c->FName, className)) return true;
  return false;
}

const PropInfo* ClassInfo::FindProp(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->FParent)
    for (const PropInfo& prop : c->FProps)
      if (SameText(prop.Name, name)) return &prop;
  return nullptr;
}

std::vector<const PropInfo*> ClassInfo::Props() const {
  std::vector<const ClassInfo*> chain;
  // The chain is built root first. A property that a descendant re-registers therefore keeps the
  // ancestor's position but points at the descendant's PropInfo. For example, TControl {Caption,
  // Color} and TButton {Caption} give Caption (TButton's), then Color.
  for (const ClassInfo* c = this; c; c = c->FParent) chain.insert(chain.begin(), c);
  std::vector<const PropInfo*> props;
  for (const ClassInfo* c : chain)
    for (const PropInfo& prop : c->FProps) {
      // A class that re-registers an inherited property replaces it in place.
      bool replaced = false;
      for (auto& existing : props)
        if (SameText(existing->Name, prop.Name)) {
          existing = &prop;
          replaced = true;
        }
      if (!replaced) props.push_back(&prop);
    }
  return props;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->FParent)
    for (const FieldInfo& field : c->FFields)
      if (SameText(field.Name, name)) return &field;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->FParent)
    for (const MethodInfo& method : c->FMethods)
      if (SameText(method.Name, name)) return &method;
  return nullptr;
}

std::vector<const MethodInfo*> ClassInfo::Methods() const {
  std::vector<const MethodInfo*> methods;
  for (const ClassInfo* c = this; c; c = c->FParent)
    for (const MethodInfo& method : c->FMethods)
      if (FindMethod(method.Name) == &method) methods.push_back(&method);
  return methods;
}

const MessageHandler* ClassInfo::FindMessageHandler(uint32_t msg) const {
  for (const ClassInfo* c = this; c; c = c->FParent) {
    auto found = c->FMessages.find(msg);
    if (found != c->FMessages.end()) return &found->second;
  }
  return nullptr;
}

TComponent* ClassInfo::Create(TComponent* owner) const {
  if (!FFactory) throw EClassNotFound("Class " + FName + " cannot be created by name");
  return FFactory(owner);
}

void RegisterClass(const ClassInfo& info) {
  auto& list = ClassList();
  // A name already in the list, letter case ignored, is replaced at its position; otherwise the
  // class is appended.
  for (auto& existing : list)
    if (SameText(existing->Name(), info.Name())) {
      existing = &info;
      return;
    }
  list.push_back(&info);
}

const ClassInfo* FindClass(std::string_view name) {
  for (const ClassInfo* info : ClassList())
    if (SameText(info->Name(), name)) return info;
  return nullptr;
}

const ClassInfo& GetClass(std::string_view name) {
  if (const ClassInfo* info = FindClass(name)) return *info;
  throw EClassNotFound("Class " + std::string(name) + " not found");
}

// The list is returned as a copy, so registering classes while iterating the result does not
// affect it.
std::vector<const ClassInfo*> RegisteredClasses() { return ClassList(); }
