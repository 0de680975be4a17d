#pragma once
// An object whose state can be copied from another (Assign) and that has published properties.

#include <stdexcept>
#include <string>

#include "TObject.h"

class EConvertClassError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPersistent : public TObject {
 public:
  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Copies the state of `source`; classes that cannot raise EConvertClassError.
  virtual void Assign(const TPersistent& source);

 protected:
  // Lets the source copy itself into a destination class it knows; the default raises.
  virtual void AssignTo(TPersistent& dest) const;
};
