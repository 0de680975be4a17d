#pragma once
// Owns one variant of the C interface: clears it (freeing strings, arrays and object references
// through the runtime library) when it goes out of scope.

#include "Variant.h"
#include "kw_abi.h"

class AbiVariant {
 public:
  AbiVariant() { KwVariantInit(&FValue); }
  // A deep copy of `value` (references are followed).
  explicit AbiVariant(const Variant& value);
  AbiVariant(const AbiVariant&) = delete;
  AbiVariant& operator=(const AbiVariant&) = delete;
  AbiVariant(AbiVariant&& other) noexcept;
  AbiVariant& operator=(AbiVariant&& other) noexcept;
  ~AbiVariant() { KwVariantClear(&FValue); }

  KwVariant* Get() { return &FValue; }
  const KwVariant* Get() const { return &FValue; }
  // Hands the value over to the caller, who must clear it; this holder is left empty.
  KwVariant Release();
  // A deep copy as a C++ variant.
  Variant ToVariant() const;

 private:
  KwVariant FValue;
};
