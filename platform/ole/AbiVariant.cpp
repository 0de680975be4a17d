/*
 * Holds one C variant. Construction deep-copies it through ToKwVariant. Release hands the raw
 * value away and re-initialises the holder, so the destructor's clear then finds it empty.
 */
#include "AbiVariant.h"

#include "AbiBridge.h"

AbiVariant::AbiVariant(const Variant& value) {
  KwVariantInit(&FValue);
  ToKwVariant(value, FValue);
}

AbiVariant::AbiVariant(AbiVariant&& other) noexcept : FValue(other.Release()) {}

AbiVariant& AbiVariant::operator=(AbiVariant&& other) noexcept {
  if (this != &other) {
    KwVariantClear(&FValue);
    FValue = other.Release();
  }
  return *this;
}

KwVariant AbiVariant::Release() {
  KwVariant value = FValue;
  KwVariantInit(&FValue);
  return value;
}

Variant AbiVariant::ToVariant() const { return FromKwVariant(FValue); }
