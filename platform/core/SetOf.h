#pragma once
// Sets are bit masks over their enumeration: element e is bit (1 << e).

#include <cstdint>

template <class E>
constexpr uint32_t SetOf(E e) {
  return 1u << static_cast<unsigned>(e);
}
