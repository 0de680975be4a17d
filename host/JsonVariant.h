#pragma once
// Values of scenario files and of the run report: JSON to variant and back.
//   JSON null -> null, true/false -> Boolean, integers -> 32-bit (64-bit when larger),
//   other numbers -> double, texts -> strings, arrays -> zero-based variant arrays,
//   {"$empty": true} -> an empty variant. Anything else is refused (std::invalid_argument).
// Back: empty and null -> null, dates -> their day number, 2-D arrays -> an array of rows
// (first index), objects -> "(object)".

#include <nlohmann/json.hpp>

#include "Variant.h"

Variant JsonToVariant(const nlohmann::json& value);
nlohmann::json VariantToJson(const Variant& value);
