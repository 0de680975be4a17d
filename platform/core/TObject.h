#pragma once
// The root of the framework's classes: class information, message dispatch and freeing.
//
// Objects of the framework are freed with Free() (or by their owner), which runs
// BeforeDestruction() while the object is still whole (events such as OnDestroy can then still
// reach handlers of derived classes) and then deletes it. TObjectPtr holds an object that way.
//
// An exception from BeforeDestruction (a handler of OnDestroy, say) does not keep the object
// alive: Free deletes it all the same and lets the exception go on. Destructors and deleters free
// what they own with FreeQuietly, which drops it, since an exception must not leave a destructor.
//
// Whether an object still exists is asked through a TWeakRef taken while it did (TWeakRef.h),
// never by its address: the weak references share a flag with the object, which the object clears
// when it is destroyed.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ClassInfo.h"
#include "TMessage.h"

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const ClassInfo& StaticClass();
  virtual const ClassInfo& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const ClassInfo& info) const { return ClassType().InheritsFrom(info); }
  bool InheritsFrom(std::string_view className) const { return ClassType().InheritsFrom(className); }

  // Runs the message handler the class (or its nearest ancestor) registers for the message,
  // else DefaultHandler.
  void DispatchMessage(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  // Called once the object is fully constructed, by whoever creates it through its class
  // (ClassInfo::Create, CreateObject); forms load their descriptions here.
  virtual void AfterConstruction() {}
  // Called by Free() before the destructors run.
  virtual void BeforeDestruction() {}
  void Free();
  void FreeQuietly() noexcept;

 private:
  template <class T>
  friend class TWeakRef;
  // The flag the weak references to this object share: true until the object's destruction
  // begins (after BeforeDestruction when freed, else in the destructor).
  std::shared_ptr<const bool> LifeFlag() const;
  void EndLife() noexcept;

  mutable std::shared_ptr<bool> FLife;
  bool FFreeing = false;
};

struct TObjectFree {
  void operator()(TObject* object) const {
    if (object) object->FreeQuietly();
  }
};

template <class T>
using TObjectPtr = std::unique_ptr<T, TObjectFree>;

// Constructs an object and runs its AfterConstruction; an exception there frees it again.
template <class T, class... A>
T* CreateObject(A&&... args) {
  T* object = new T(std::forward<A>(args)...);
  try {
    object->AfterConstruction();
  } catch (...) {
    object->FreeQuietly();
    throw;
  }
  return object;
}
