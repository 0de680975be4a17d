/*
 * Reads single fields of a text-form libpq result as strings, 64-bit integers, doubles or
 * unescaped bytea, and throws on text that does not parse.
 */
#include "PgResult.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace {

std::string_view Value(PGresult* result, int row, int column) {
  // Sized by PQgetlength, so the view covers the whole field without copying; libpq gives empty
  // text for a NULL.
  return {PQgetvalue(result, row, column), static_cast<size_t>(PQgetlength(result, row, column))};
}

template <typename Number>
Number Parse(std::string_view text) {
  Number number{};
  // Empty text, which is how a NULL reads, gives zero instead of an error.
  if (text.empty()) return number;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A partial parse also fails: "12x" stops before x, so end misses the text's end.
  if (error != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("Not a number from the database: " + std::string(text));
  return number;
}

}  // namespace

std::string PgResult::Text(int row, int column) const { return std::string(Value(FResult.get(), row, column)); }

int64_t PgResult::Int(int row, int column) const { return Parse<int64_t>(Value(FResult.get(), row, column)); }

double PgResult::Float(int row, int column) const {
  std::string_view text = Value(FResult.get(), row, column);
  // The server writes the special values in words that from_chars does not read.
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return Parse<double>(text);
}

std::string PgResult::Bytes(int row, int column) const {
  if (IsNull(row, column)) return {};
  size_t length = 0;
  unsigned char* bytes =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(FResult.get(), row, column)), &length);
  if (!bytes) throw std::runtime_error("Cannot read a binary column from the database");
  // Frees libpq's buffer once the copy below is made, even if the copy throws.
  std::unique_ptr<unsigned char, decltype(&PQfreemem)> owned(bytes, &PQfreemem);
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

// PQcmdTuples gives empty text for commands with no row count, and Parse reads that as 0.
int64_t PgResult::Affected() const { return Parse<int64_t>(PQcmdTuples(FResult.get())); }
