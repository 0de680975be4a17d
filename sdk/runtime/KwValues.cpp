// Variants, arrays and dispatch references of the C interface.

#include <cstdlib>
#include <cstring>

#include "kw_abi.h"

namespace {

// Arrays of variants and references to a variant are the only compound kinds handled here.
constexpr uint16_t kArrayTag = KW_VT_ARRAY | KW_VT_VARIANT;
constexpr uint16_t kRefTag = KW_VT_BYREF | KW_VT_VARIANT;

// Arrays outside this dimension range are refused by copy, element access and redim; destroy then
// frees their storage without clearing the elements.
bool ValidDimCount(uint16_t dimCount) { return dimCount >= 1 && dimCount <= KW_ARRAY_MAX_DIMS; }

// The product of all dimension counts, e.g. 2 × 3 gives 6; one dimension of count 0 makes the
// array empty.
size_t ElementCount(const KwArray& array) {
  size_t count = 1;
  for (uint16_t d = 0; d < array.dimCount; ++d) count *= static_cast<size_t>(array.bounds[d].count);
  return count;
}

bool ValidBound(const KwArrayBound& bound) {
  // Computed in int64_t: low INT32_MAX with count 2 gives INT32_MAX + 1 and is refused instead of
  // wrapping.
  return bound.count >= 0 && static_cast<int64_t>(bound.low) + bound.count - 1 <= INT32_MAX;
}

// Deep copy of `source` into the uninitialised `dest`; follows references when `followRef`.
int CopyNew(KwVariant* dest, const KwVariant* source, bool followRef) {
  *dest = *source;
  // The shallow copy above is enough for scalar kinds; owned kinds then replace their pointer with
  // a copy of their own.
  switch (source->vt) {
    case KW_VT_EMPTY:
    case KW_VT_NULL:
    case KW_VT_SMALLINT:
    case KW_VT_INTEGER:
    case KW_VT_DOUBLE:
    case KW_VT_DATE:
    case KW_VT_BOOLEAN:
    case KW_VT_INT64: return 0;
    case KW_VT_OLESTR:
      if (!source->wide) return 0;
      dest->wide = KwWideStringAlloc(source->wide, KwWideStringLength(source->wide));
      return dest->wide ? 0 : -1;
    case KW_VT_STRING:
      if (!source->ansi.bytes) return 0;
      dest->ansi.bytes = KwAnsiStringAlloc(source->ansi.bytes, KwAnsiStringLength(source->ansi.bytes));
      return dest->ansi.bytes ? 0 : -1;
    // Dispatch objects are shared, not copied: the copy holds one more reference.
    case KW_VT_DISPATCH: KwDispatchAddRef(source->dispatch); return 0;
    case kArrayTag:
      if (!source->array) return 0;
      dest->array = KwArrayCopy(source->array);
      return dest->array ? 0 : -1;
    case kRefTag:
      // Without following, the copy points at the same variant and owns nothing, since clearing a
      // reference frees nothing.
      if (!followRef) return 0;
      // A reference points at a value, never at another reference.
      if (!source->ref || source->ref->vt == kRefTag) return -1;
      // Following copies the target's value, so `dest` takes the target's kind, not the reference
      // kind.
      return CopyNew(dest, source->ref, false);
    default: return -1;
  }
}

// Copies into a temporary first, so that a source living inside `dest` stays valid while it is read.
int CopyInto(KwVariant* dest, const KwVariant* source, bool followRef) {
  // Whenever the result is -1, the old value of `dest` is released and `dest` is left empty.
  if (!dest) return -1;
  KwVariant copy;
  KwVariantInit(&copy);
  int result = source ? CopyNew(&copy, source, followRef) : -1;
  if (result != 0) {
    // CopyNew failed before allocating anything for this level: nothing owned is left in `copy`.
    KwVariantInit(&copy);
  }
  // `dest` is cleared only after the copy is made, so copying an element of `dest`'s own array
  // into `dest` still reads live data.
  KwVariantClear(dest);
  *dest = copy;
  return result;
}

}  // namespace

extern "C" {

void KwVariantInit(KwVariant* value) {
  // An all-zero variant is the empty one; KwArrayCreate relies on this when it zeroes its
  // elements.
  if (value) std::memset(value, 0, sizeof *value);
}

void KwVariantClear(KwVariant* value) {
  if (!value) return;
  switch (value->vt) {
    case KW_VT_OLESTR: KwWideStringFree(value->wide); break;
    case KW_VT_STRING: KwAnsiStringFree(value->ansi.bytes); break;
    case KW_VT_DISPATCH: KwDispatchRelease(value->dispatch); break;
    case kArrayTag: KwArrayDestroy(value->array); break;
    default: break;
  }
  // Resetting to empty makes a second clear harmless.
  KwVariantInit(value);
}

int KwVariantCopy(KwVariant* dest, const KwVariant* source) { return CopyInto(dest, source, false); }

int KwVariantCopyValue(KwVariant* dest, const KwVariant* source) { return CopyInto(dest, source, true); }

void KwVariantSetDispatch(KwVariant* value, KwDispatch* object) {
  if (!value) return;
  // The reference is added before clearing, so storing the object a variant already holds never
  // drops its last reference in between.
  KwDispatchAddRef(object);
  KwVariantClear(value);
  value->vt = KW_VT_DISPATCH;
  value->dispatch = object;
}

KwArray* KwArrayCreate(uint16_t dimCount, const KwArrayBound* bounds) {
  if (!ValidDimCount(dimCount) || !bounds) return nullptr;
  for (uint16_t d = 0; d < dimCount; ++d)
    if (!ValidBound(bounds[d])) return nullptr;
  auto* array = static_cast<KwArray*>(std::calloc(1, sizeof(KwArray)));
  if (!array) return nullptr;
  array->dimCount = dimCount;
  array->elementSize = sizeof(KwVariant);
  std::memcpy(array->bounds, bounds, dimCount * sizeof(KwArrayBound));
  size_t count = ElementCount(*array);
  if (count > 0) {
    // All-zero variants are empty ones.
    array->data = static_cast<KwVariant*>(std::calloc(count, sizeof(KwVariant)));
    if (!array->data) {
      std::free(array);
      return nullptr;
    }
  }
  return array;
}

KwArray* KwArrayCopy(const KwArray* array) {
  if (!array || !ValidDimCount(array->dimCount)) return nullptr;
  KwArray* copy = KwArrayCreate(array->dimCount, array->bounds);
  if (!copy) return nullptr;
  size_t count = ElementCount(*array);
  for (size_t i = 0; i < count; ++i) {
    // Elements are copied without following references. On a failure, elements not yet copied are
    // still empty, so destroying the partial copy releases only what was copied.
    if (KwVariantCopy(&copy->data[i], &array->data[i]) != 0) {
      KwArrayDestroy(copy);
      return nullptr;
    }
  }
  return copy;
}

KwVariant* KwArrayElement(KwArray* array, const int32_t* indices) {
  if (!array || !indices || !ValidDimCount(array->dimCount)) return nullptr;
  size_t offset = 0;
  size_t stride = 1;
  // The first dimension varies fastest. With bounds {low 1, count 3} and {low 0, count 2}, indices
  // {2, 1} give 1 + 1 × 3 = 4.
  for (uint16_t d = 0; d < array->dimCount; ++d) {
    const KwArrayBound& bound = array->bounds[d];
    int64_t position = static_cast<int64_t>(indices[d]) - bound.low;
    if (position < 0 || position >= bound.count) return nullptr;
    offset += static_cast<size_t>(position) * stride;
    stride *= static_cast<size_t>(bound.count);
  }
  return &array->data[offset];
}

// Only the last dimension changes. Its elements form whole blocks at the end of the data, so
// growing or shrinking keeps every other element where it is.
int KwArrayRedim(KwArray* array, int32_t newHigh) {
  if (!array || !ValidDimCount(array->dimCount)) return -1;
  KwArrayBound& last = array->bounds[array->dimCount - 1];
  int64_t newCount = static_cast<int64_t>(newHigh) - last.low + 1;
  // A newHigh of low − 1 gives 0 elements and is allowed.
  if (newCount < 0 || newCount > INT32_MAX) return -1;
  size_t stride = 1;  // elements per step of the last index
  for (uint16_t d = 0; d + 1 < array->dimCount; ++d) stride *= static_cast<size_t>(array->bounds[d].count);
  size_t oldTotal = ElementCount(*array);
  size_t newTotal = stride * static_cast<size_t>(newCount);
  if (newTotal > SIZE_MAX / sizeof(KwVariant)) return -1;
  if (newTotal > oldTotal) {
    auto* data = static_cast<KwVariant*>(std::realloc(array->data, newTotal * sizeof(KwVariant)));
    if (!data) return -1;
    // For 3 × 2 resized to high 3 from low 0, the total goes from 6 to 12, and elements 6 to 11
    // start empty.
    for (size_t i = oldTotal; i < newTotal; ++i) KwVariantInit(&data[i]);
    array->data = data;
  } else if (newTotal < oldTotal) {
    // Dropped elements are cleared before the block shrinks, so what they own is released.
    for (size_t i = newTotal; i < oldTotal; ++i) KwVariantClear(&array->data[i]);
    if (newTotal == 0) {
      std::free(array->data);
      array->data = nullptr;
    } else if (auto* data = static_cast<KwVariant*>(std::realloc(array->data, newTotal * sizeof(KwVariant)))) {
      array->data = data;  // when shrinking in place fails, the larger block simply stays
    }
  }
  // The count changes only after the storage succeeded; every failure above leaves the array as it
  // was.
  last.count = static_cast<int32_t>(newCount);
  return 0;
}

void KwArrayDestroy(KwArray* array) {
  if (!array) return;
  if (ValidDimCount(array->dimCount)) {
    size_t count = ElementCount(*array);
    for (size_t i = 0; i < count; ++i) KwVariantClear(&array->data[i]);
  }
  std::free(array->data);
  std::free(array);
}

void KwDispatchAddRef(KwDispatch* object) {
  // A null object, vtbl or entry is skipped.
  if (object && object->vtbl && object->vtbl->AddRef) object->vtbl->AddRef(object);
}

void KwDispatchRelease(KwDispatch* object) {
  if (object && object->vtbl && object->vtbl->Release) object->vtbl->Release(object);
}

}  // extern "C"
