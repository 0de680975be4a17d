#pragma once
// Small conversions the host's services share.

#include <string>
#include <vector>

#include "Variant.h"

// The texts of a parameter value: each element of a one-dimensional array, one text for a scalar,
// none for empty or null. Nested arrays and objects are refused (EVariantError).
std::vector<std::string> ParameterTexts(const Variant& value);
// A zero-based array of texts.
Variant TextArray(const std::vector<std::string>& texts);
// A short printable form of a value for the host's call record.
std::string Describe(const Variant& value);
