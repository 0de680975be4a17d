#ifndef KW_ABI_H
#define KW_ABI_H
/*
 * The values a host and a plug-in exchange, as plain C: variants, wide and 8-bit strings, arrays
 * with bounds and late-bound dispatch objects. Usable from C11 and C++.
 *
 * Memory rule: every string, array and variant content that crosses the boundary is allocated and
 * freed by the runtime library (libkwrt) through the functions below, never by malloc/free or
 * new/delete of either side, so host and plug-in may use different allocators.
 *
 * Layouts are fixed for 64-bit targets and checked at compile time at the end of this file.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define KW_API __attribute__((visibility("default")))
#else
#define KW_API
#endif

#ifdef __cplusplus
#define KW_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define KW_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* ---- strings ---------------------------------------------------------------------------------
 * A wide string points at UTF-16 code units. Just before the first unit sits a uint32_t holding
 * the length in bytes (not counting the terminator); after the last unit sits a 0 unit. NULL is a
 * valid empty string wherever a wide string is read.
 *
 * An 8-bit string points at bytes laid out the same way: a uint32_t byte length before the first
 * byte and a 0 byte after the last. The bytes may contain 0 bytes; the length is what counts.
 */
typedef uint16_t KwWideChar;
typedef KwWideChar* KwWideString;

/* A new wide string holding a copy of `count` code units (zero-filled when `units` is NULL).
 * Answers NULL when out of memory. Free it with KwWideStringFree. */
KW_API KwWideString KwWideStringAlloc(const KwWideChar* units, uint32_t count);
/* A new wide string from UTF-8 text of `length` bytes; NULL for invalid UTF-8 or out of memory. */
KW_API KwWideString KwWideStringFromUtf8(const char* text, uint32_t length);
/* A new 8-bit string holding the UTF-8 form of the wide string; NULL for unpaired surrogates or
 * out of memory. Free it with KwAnsiStringFree. */
KW_API char* KwWideStringToUtf8(const KwWideChar* text);
KW_API void KwWideStringFree(KwWideString text);
/* Number of code units (0 for NULL). */
KW_API uint32_t KwWideStringLength(const KwWideChar* text);

/* A new 8-bit string holding a copy of `length` bytes (zero-filled when `bytes` is NULL). */
KW_API char* KwAnsiStringAlloc(const char* bytes, uint32_t length);
KW_API void KwAnsiStringFree(char* bytes);
/* Number of bytes (0 for NULL). */
KW_API uint32_t KwAnsiStringLength(const char* bytes);

/* ---- variants -------------------------------------------------------------------------------- */

/* Type tags of KwVariant.vt. */
enum {
  KW_VT_EMPTY = 0,
  KW_VT_NULL = 1,
  KW_VT_SMALLINT = 2,  /* i16 */
  KW_VT_INTEGER = 3,   /* i32 */
  KW_VT_DOUBLE = 5,    /* f64 */
  KW_VT_DATE = 7,      /* date: days since 1899-12-30, the fraction is the time of day */
  KW_VT_OLESTR = 8,    /* wide: a wide string */
  KW_VT_DISPATCH = 9,  /* dispatch: an object (may be NULL) */
  KW_VT_BOOLEAN = 11,  /* boolean: 0 false, -1 true */
  KW_VT_VARIANT = 12,  /* only combined with KW_VT_ARRAY or KW_VT_BYREF */
  KW_VT_INT64 = 20,    /* i64 */
  KW_VT_STRING = 0x0100, /* ansi: an 8-bit string and its code page */
  KW_VT_TYPEMASK = 0x0FFF,
  KW_VT_ARRAY = 0x2000, /* array, always KW_VT_ARRAY | KW_VT_VARIANT */
  KW_VT_BYREF = 0x4000  /* ref, always KW_VT_BYREF | KW_VT_VARIANT */
};

typedef int16_t KwBool16; /* 0 false, -1 (all bits set) true */
#define KW_TRUE ((KwBool16)-1)
#define KW_FALSE ((KwBool16)0)

typedef struct KwDispatch KwDispatch;
typedef struct KwArray KwArray;

typedef struct KwAnsiString {
  char* bytes; /* an 8-bit string as above */
  int32_t codePage; /* 936, 950, 437, 65001, ... */
} KwAnsiString;

typedef struct KwVariant {
  uint16_t vt;
  uint16_t reserved1;
  uint16_t reserved2;
  uint16_t reserved3;
  union {
    int16_t i16;
    int32_t i32;
    int64_t i64;
    double f64;
    double date;
    KwBool16 boolean;
    KwWideString wide;
    KwAnsiString ansi;
    KwDispatch* dispatch;
    KwArray* array;
    struct KwVariant* ref;
    uint8_t raw[16];
  };
} KwVariant;

/* What a variant owns: a wide or 8-bit string, an array (with everything in it) and one
 * reference on a dispatch object. A by-reference variant (KW_VT_BYREF | KW_VT_VARIANT) owns
 * nothing: `ref` points at a variant that somebody else keeps alive. An all-zero variant is empty. */

KW_API void KwVariantInit(KwVariant* value);
/* Frees what the variant owns and leaves it empty. */
KW_API void KwVariantClear(KwVariant* value);
/* Clears `dest`, then makes it a deep copy of `source`: strings and arrays are duplicated,
 * objects gain a reference, a by-reference variant is copied as the same reference.
 * Answers 0, or -1 (dest left empty) for an unknown type tag or when out of memory. */
KW_API int KwVariantCopy(KwVariant* dest, const KwVariant* source);
/* Like KwVariantCopy, but a by-reference source is followed and its target's value copied. */
KW_API int KwVariantCopyValue(KwVariant* dest, const KwVariant* source);
/* Clears `value`, then stores `object` in it with a new reference (NULL gives a NULL object). */
KW_API void KwVariantSetDispatch(KwVariant* value, KwDispatch* object);

/* ---- arrays ---------------------------------------------------------------------------------
 * Arrays have one or two dimensions, each with an element count and a lower bound. Elements are
 * KwVariants stored with the first index varying fastest: element (i, j) of a 2-D array is
 * data[(i - low1) + (j - low2) * count1]. The array owns its elements. */

#define KW_ARRAY_MAX_DIMS 2

typedef struct KwArrayBound {
  int32_t count;
  int32_t low;
} KwArrayBound;

struct KwArray {
  uint16_t dimCount;
  uint16_t reserved;
  uint32_t elementSize; /* sizeof(KwVariant) */
  KwVariant* data;
  KwArrayBound bounds[KW_ARRAY_MAX_DIMS]; /* bounds[0] is the first dimension */
};

/* A new array of empty elements; NULL for a dimension count other than 1 or 2, a negative count,
 * bounds beyond the 32-bit range, or out of memory. */
KW_API KwArray* KwArrayCreate(uint16_t dimCount, const KwArrayBound* bounds);
/* A deep copy; NULL when out of memory. */
KW_API KwArray* KwArrayCopy(const KwArray* array);
/* The element at the given indices (one per dimension); NULL when an index is out of bounds. */
KW_API KwVariant* KwArrayElement(KwArray* array, const int32_t* indices);
/* Changes the upper bound of the last dimension to `newHigh`, keeping the elements that remain
 * (new ones are empty, dropped ones are cleared). Answers 0, or -1 with the array unchanged. */
KW_API int KwArrayRedim(KwArray* array, int32_t newHigh);
/* Clears every element and frees the array (NULL is fine). */
KW_API void KwArrayDestroy(KwArray* array);

/* ---- dispatch objects -------------------------------------------------------------------------
 * A late-bound object: a struct whose first member points at this table. Implementations put
 * their own state after it.
 *
 * Invoke calls the member `name` (UTF-8; letter case does not matter) as a method, a property
 * read or a property write (the new value being the last argument). `args` are `argCount`
 * variants in call order (the first argument first); they belong to the caller, and the callee
 * may change them: it may clear an argument and store a new value in it, or, for an argument of
 * type KW_VT_BYREF | KW_VT_VARIANT, clear and store into the variant it points at. This is how
 * by-reference arguments return values. `result`, when not NULL, points at a variant the caller
 * initialised; the callee stores the result there and the caller clears it.
 * Invoke answers 0 on success. On failure it answers -1 and, when `errorText` is not NULL, stores a
 * new wide string with the callee's message there (the caller frees it; NULL when no text could
 * be made). Nothing is thrown across this call.
 *
 * AddRef and Release count references; the object frees itself when the count drops to 0. */

enum { KW_INVOKE_METHOD = 1, KW_INVOKE_PROPERTYGET = 2, KW_INVOKE_PROPERTYPUT = 4 };

typedef struct KwDispatchVtbl {
  uint32_t (*AddRef)(KwDispatch* self);
  uint32_t (*Release)(KwDispatch* self);
  int32_t (*Invoke)(KwDispatch* self, const char* name, int32_t kind, KwVariant* args, int32_t argCount,
                    KwVariant* result, KwWideString* errorText);
} KwDispatchVtbl;

struct KwDispatch {
  const KwDispatchVtbl* vtbl;
};

/* Add or drop one reference; both accept NULL. */
KW_API void KwDispatchAddRef(KwDispatch* object);
KW_API void KwDispatchRelease(KwDispatch* object);

/* ---- layout checks (64-bit) ------------------------------------------------------------------ */
KW_STATIC_ASSERT(sizeof(KwVariant) == 24, "KwVariant is 8 bytes of tag and reserved words, then 16 of value");
KW_STATIC_ASSERT(offsetof(KwVariant, i32) == 8, "the value follows the tag and three reserved words");
KW_STATIC_ASSERT(sizeof(KwAnsiString) == 16, "an 8-bit string fills the value part");
KW_STATIC_ASSERT(offsetof(KwArray, data) == 8, "array data follows the dimension count and element size");
KW_STATIC_ASSERT(offsetof(KwArray, bounds) == 16, "array bounds follow the data pointer");

#ifdef __cplusplus
}
#endif

#endif
