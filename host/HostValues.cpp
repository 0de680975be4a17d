/*
 * Converts host-side variants into parameter texts, a zero-based text array, and a short printable
 * form for the call record. ParameterTexts and Describe first follow a reference through Deref, so
 * a by-reference argument is read as its target.
 */
#include "HostValues.h"

std::vector<std::string> ParameterTexts(const Variant& value) {
  const Variant& v = value.Deref();
  if (v.IsBlank()) return {};
  if (!v.IsArray()) {
    if (v.IsDispatch()) throw EVariantError("An object is no parameter value");
    return {v.ToString()};
  }
  if (v.DimCount() != 1) throw EVariantError("Parameters must be a one-dimensional array");
  std::vector<std::string> texts;
  for (int i = v.LowBound(); i <= v.HighBound(); ++i) {
    const Variant& item = v.At(i);
    if (item.IsArray() || item.IsDispatch()) throw EVariantError("A parameter must be a single value");
    // Blank elements become empty texts, so positions are kept: ["a", null, 3] gives "a", "", "3".
    texts.push_back(item.IsBlank() ? std::string() : item.ToString());
  }
  return texts;
}

Variant TextArray(const std::vector<std::string>& texts) {
  std::vector<Variant> items(texts.begin(), texts.end());
  return Variant::ArrayOf(std::move(items));
}

std::string Describe(const Variant& value) {
  const Variant& v = value.Deref();
  if (v.IsEmpty()) return "";
  if (v.IsNull()) return "null";
  if (v.IsDispatch()) return "(object)";
  if (!v.IsArray()) {
    try {
      return v.ToString();
    } catch (const EVariantError&) {
      return "(" + v.TypeName() + ")";
    }
  }
  if (v.DimCount() != 1) return "(two-dimensional array)";
  std::string text = "[";
  for (int i = v.LowBound(); i <= v.HighBound(); ++i) {
    if (i > v.LowBound()) text += ", ";
    text += Describe(v.At(i));
    // The length is checked after each element, so a large array still gives a bounded text,
    // though the last element added may carry it somewhat past 400 characters.
    if (text.size() > 400) return text + ", ...]";
  }
  return text + "]";
}
