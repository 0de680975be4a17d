/*
 * Converts scenario JSON into variants, and variants back into JSON for the run report, recursing
 * through arrays in both directions. JsonToVariant picks the narrowest integer type that fits and
 * refuses every object except the empty marker. VariantToJson turns blanks into null and writes
 * two-dimensional arrays as rows.
 */
#include "JsonVariant.h"

#include <limits>
#include <stdexcept>

Variant JsonToVariant(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return Variant::Null();
    case nlohmann::json::value_t::boolean: return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: {
      // An unsigned value above the int64 maximum cannot be read as int64, so it falls back to
      // double: 2^63 becomes 9.223372036854776e18.
      if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        return value.get<double>();
      int64_t number = value.get<int64_t>();
      // Values in int32 range stay 32-bit: 5 gives a 32-bit integer, 3000000000 a 64-bit one.
      if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(number);
      return number;
    }
    case nlohmann::json::value_t::number_float: return value.get<double>();
    case nlohmann::json::value_t::string: return value.get<std::string>();
    case nlohmann::json::value_t::array: {
      std::vector<Variant> items;
      for (const auto& item : value) items.push_back(JsonToVariant(item));
      return Variant::ArrayOf(std::move(items));
    }
    case nlohmann::json::value_t::object:
      // The object must have exactly one key, $empty; the value under that key is not read.
      if (value.size() == 1 && value.contains("$empty")) return Variant();
      throw std::invalid_argument("an object value must be {\"$empty\": true}");
    default: throw std::invalid_argument("unsupported JSON value");
  }
}

nlohmann::json VariantToJson(const Variant& value) {
  const Variant& v = value.Deref();
  if (v.IsBlank()) return nullptr;
  if (v.IsDispatch()) return "(object)";
  if (v.IsArray()) {
    nlohmann::json array = nlohmann::json::array();
    if (v.DimCount() == 1) {
      for (int i = v.LowBound(); i <= v.HighBound(); ++i) array.push_back(VariantToJson(v.At(i)));
      return array;
    }
    // Each first index becomes one JSON row holding the elements along the second index.
    for (int i = v.LowBound(1); i <= v.HighBound(1); ++i) {
      nlohmann::json row = nlohmann::json::array();
      for (int j = v.LowBound(2); j <= v.HighBound(2); ++j) row.push_back(VariantToJson(v.At(i, j)));
      array.push_back(row);
    }
    return array;
  }
  // Dates come out as their day number as a double, and any type without a case here is written as
  // text.
  switch (v.VType() & varTypeMask) {
    case varBoolean: return v.ToBool();
    case varSmallint:
    case varInteger:
    case varInt64: return v.ToInt64();
    case varDouble:
    case varDate: return v.ToDouble();
    default: return v.ToString();
  }
}
