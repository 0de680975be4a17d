#pragma once
// An operation the object's present state does not allow (an index out of bounds, focusing a
// hidden control, editing a closed data set). Shared by every layer above the component model.

#include <stdexcept>

class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
