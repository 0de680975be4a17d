#pragma once
// A reference to a framework object that knows when the object is gone. Code that runs handlers
// which may free the object it works on takes one first and asks it afterwards:
//
//   TWeakRef<TControl> self(this);
//   OnExit(this);
//   if (!self) return;  // a handler freed the control
//
// Get() answers the object while it exists and nullptr once its destruction has begun (when it is
// freed, right after BeforeDestruction; when it is deleted otherwise, in its destructor). The
// reference shares a flag with the object instead of remembering only its address, so an object
// made later at the same address is never taken for the one that is gone.

#include <memory>

#include "TObject.h"

template <class T>
class TWeakRef {
 public:
  TWeakRef() = default;
  TWeakRef(T* object)
      : FObject(object), FLife(object ? static_cast<const TObject*>(object)->LifeFlag() : nullptr) {}

  T* Get() const { return FLife && *FLife ? FObject : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  // The object; only after asking that it is still there.
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

 private:
  T* FObject = nullptr;
  std::shared_ptr<const bool> FLife;
};
