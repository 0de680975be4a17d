/*
 * Tests the ABI's C runtime directly: length-prefixed wide and ansi strings with UTF-8 conversion,
 * arrays with bounds and redim, and variants that copy deeply, follow references and count object
 * references. The helpers build KwVariant values of one kind and reach array cells by index.
 * Counted is a C object whose Release never frees, so a test can read its count. Every value made
 * here is released with the runtime's own Free, Destroy or Clear calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kw_abi.h"

namespace {

// Reads the 4 bytes just before the text, where the runtime stores its length.
uint32_t StoredPrefix(const void* text) {
  uint32_t prefix = 0;
  std::memcpy(&prefix, static_cast<const char*>(text) - sizeof prefix, sizeof prefix);
  return prefix;
}

std::string Utf8Of(const KwWideChar* text) {
  char* utf8 = KwWideStringToUtf8(text);
  // The string is built from the stored length rather than from the terminator, so the embedded
  // zero in the "a\0b" case survives.
  std::string result(utf8, KwAnsiStringLength(utf8));
  KwAnsiStringFree(utf8);
  return result;
}

KwVariant Integer(int32_t value) {
  KwVariant v;
  KwVariantInit(&v);
  v.vt = KW_VT_INTEGER;
  v.i32 = value;
  return v;
}

KwVariant Wide(const char* utf8) {
  KwVariant v;
  KwVariantInit(&v);
  v.vt = KW_VT_OLESTR;
  v.wide = KwWideStringFromUtf8(utf8, static_cast<uint32_t>(std::strlen(utf8)));
  return v;
}

KwVariant ArrayValue(KwArray* array) {
  KwVariant v;
  KwVariantInit(&v);
  v.vt = KW_VT_ARRAY | KW_VT_VARIANT;
  v.array = array;
  return v;
}

KwArray* Array1(int32_t low, int32_t count) {
  // KwArrayBound is {count, low}, so Array1(1, 2) is [1..2].
  KwArrayBound bound = {count, low};
  return KwArrayCreate(1, &bound);
}

KwVariant* Element(KwArray* array, int32_t i) { return KwArrayElement(array, &i); }

KwVariant* Element(KwArray* array, int32_t i, int32_t j) {
  int32_t at[] = {i, j};
  return KwArrayElement(array, at);
}

// A C object counting its references.
struct Counted : KwDispatch {
  uint32_t Refs = 1;
  Counted() {
    // Release never frees, because the object lives on a test's stack, and Invoke always fails.
    static const KwDispatchVtbl table = {
        [](KwDispatch* self) { return ++static_cast<Counted*>(self)->Refs; },
        [](KwDispatch* self) { return --static_cast<Counted*>(self)->Refs; },
        [](KwDispatch*, const char*, int32_t, KwVariant*, int32_t, KwVariant*, KwWideString*) { return int32_t(-1); }};
    vtbl = &table;
  }
};

}  // namespace

TEST(RuntimeStrings, WideStringsAreLengthPrefixedAndTerminated) {
  const KwWideChar units[] = {0x7EC4, 0x5408, 0x5355};  // 组合单
  KwWideString text = KwWideStringAlloc(units, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(StoredPrefix(text), 6u);  // bytes, not characters
  EXPECT_EQ(KwWideStringLength(text), 3u);
  EXPECT_EQ(text[3], 0);
  EXPECT_EQ(Utf8Of(text), "组合单");
  KwWideStringFree(text);

  // A null string reads as empty and can be freed, and an allocation of zero units still gives a
  // terminated string.
  EXPECT_EQ(KwWideStringLength(nullptr), 0u);
  EXPECT_EQ(Utf8Of(nullptr), "");
  KwWideString empty = KwWideStringAlloc(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], 0);
  KwWideStringFree(empty);
  KwWideStringFree(nullptr);
}

TEST(RuntimeStrings, Utf8ConversionsRefuseInvalidText) {
  // 7 bytes: 'a', 0, 'b' and the four-byte UTF-8 form of U+20000, which becomes a surrogate pair,
  // so 5 units in all.
  KwWideString text = KwWideStringFromUtf8("a\0b𠀀", 7);  // an embedded 0 and a character beyond 16 bits
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(KwWideStringLength(text), 5u);
  EXPECT_EQ(Utf8Of(text), std::string("a\0b𠀀", 7));
  KwWideStringFree(text);

  // Invalid UTF-8 gives null, and so does converting a high surrogate followed by a non-surrogate
  // back to UTF-8.
  EXPECT_EQ(KwWideStringFromUtf8("\xFF\xFE", 2), nullptr);
  const KwWideChar lone[] = {0xD800, 'x'};
  KwWideString broken = KwWideStringAlloc(lone, 2);
  EXPECT_EQ(KwWideStringToUtf8(broken), nullptr);
  KwWideStringFree(broken);
}

TEST(RuntimeStrings, AnsiStringsKeepEveryByte) {
  // Five bytes with a 0 in the middle; the length is stored rather than found by scanning, and a
  // terminator follows.
  const char bytes[] = "\xD7\xE9\x00\xBA\xCF";
  char* text = KwAnsiStringAlloc(bytes, 5);
  EXPECT_EQ(KwAnsiStringLength(text), 5u);
  EXPECT_EQ(std::memcmp(text, bytes, 5), 0);
  EXPECT_EQ(text[5], '\0');
  KwAnsiStringFree(text);
  EXPECT_EQ(KwAnsiStringLength(nullptr), 0u);
}

TEST(RuntimeArrays, InvalidShapesAreRefused) {
  KwArrayBound good = {2, 0};
  KwArrayBound negative = {-1, 0};
  KwArrayBound beyondRange = {2, INT32_MAX};
  KwArrayBound two[] = {good, negative};
  // Refused in order: zero dimensions, three dimensions, a negative count, a range whose last
  // index passes INT32_MAX, a negative count in the second dimension, and null bounds.
  EXPECT_EQ(KwArrayCreate(0, &good), nullptr);
  EXPECT_EQ(KwArrayCreate(3, two), nullptr);
  EXPECT_EQ(KwArrayCreate(1, &negative), nullptr);
  EXPECT_EQ(KwArrayCreate(1, &beyondRange), nullptr);
  EXPECT_EQ(KwArrayCreate(2, two), nullptr);
  EXPECT_EQ(KwArrayCreate(1, nullptr), nullptr);
}

TEST(RuntimeArrays, TwoDimensionalElementsRunFirstIndexFastest) {
  KwArrayBound bounds[] = {{2, 1}, {3, -1}};  // [1..2, -1..1]
  KwArray* grid = KwArrayCreate(2, bounds);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->elementSize, sizeof(KwVariant));
  for (int32_t j = -1; j <= 1; ++j)
    for (int32_t i = 1; i <= 2; ++i) {
      KwVariant* cell = Element(grid, i, j);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->vt, KW_VT_EMPTY);
      // Cell (i, j) sits at (i - 1) + (j + 1) * 2, so (2, 0) is 1 + 1 * 2 = 3.
      EXPECT_EQ(cell, &grid->data[(i - 1) + (j + 1) * 2]);
    }
  // Any index outside its dimension gives null rather than a cell.
  EXPECT_EQ(Element(grid, 0, 0), nullptr);
  EXPECT_EQ(Element(grid, 3, 0), nullptr);
  EXPECT_EQ(Element(grid, 1, 2), nullptr);
  EXPECT_EQ(Element(grid, 1, -2), nullptr);
  KwArrayDestroy(grid);
}

TEST(RuntimeArrays, RedimKeepsCellsAndClearsDroppedOnes) {
  KwArrayBound bounds[] = {{2, 0}, {2, 0}};
  KwArray* grid = KwArrayCreate(2, bounds);
  for (int32_t j = 0; j <= 1; ++j)
    for (int32_t i = 0; i <= 1; ++i) *Element(grid, i, j) = Wide(std::to_string(i * 10 + j).c_str());

  // The argument is the last dimension's new upper bound: 3 makes columns 0..3, a count of 4,
  // keeping the old cells and adding empty ones.
  ASSERT_EQ(KwArrayRedim(grid, 3), 0);
  EXPECT_EQ(grid->bounds[1].count, 4);
  EXPECT_EQ(Utf8Of(Element(grid, 1, 1)->wide), "11");
  EXPECT_EQ(Element(grid, 1, 3)->vt, KW_VT_EMPTY);

  ASSERT_EQ(KwArrayRedim(grid, 0), 0);  // the strings of column 1 are freed
  EXPECT_EQ(Utf8Of(Element(grid, 1, 0)->wide), "10");
  EXPECT_EQ(Element(grid, 0, 1), nullptr);

  ASSERT_EQ(KwArrayRedim(grid, -1), 0);  // empty
  EXPECT_EQ(grid->data, nullptr);
  // -2 would give a negative count, so it is refused and the array stays empty.
  EXPECT_EQ(KwArrayRedim(grid, -2), -1);
  EXPECT_EQ(grid->bounds[1].count, 0);
  // Growing again from empty gives fresh empty cells.
  ASSERT_EQ(KwArrayRedim(grid, 1), 0);
  EXPECT_EQ(Element(grid, 1, 1)->vt, KW_VT_EMPTY);
  KwArrayDestroy(grid);
}

TEST(RuntimeVariants, CopiesAreDeep) {
  KwArray* inner = Array1(0, 1);
  *Element(inner, 0) = Wide("内层");
  KwArray* outer = Array1(1, 2);
  *Element(outer, 1) = Wide("外层");
  *Element(outer, 2) = ArrayValue(inner);
  KwVariant original = ArrayValue(outer);

  KwVariant copy;
  KwVariantInit(&copy);
  // Nested arrays and strings are duplicated, so clearing a copied cell leaves the original's text
  // in place.
  ASSERT_EQ(KwVariantCopy(&copy, &original), 0);
  KwArray* copiedInner = Element(copy.array, 2)->array;
  ASSERT_NE(copiedInner, inner);
  EXPECT_NE(Element(copiedInner, 0)->wide, Element(inner, 0)->wide);
  KwVariantClear(Element(copiedInner, 0));
  EXPECT_EQ(Utf8Of(Element(inner, 0)->wide), "内层");
  EXPECT_EQ(Utf8Of(Element(copy.array, 1)->wide), "外层");

  KwVariantClear(&copy);
  KwVariantClear(&original);
  EXPECT_EQ(original.vt, KW_VT_EMPTY);
}

TEST(RuntimeVariants, CopyFromInsideTheDestinationIsSafe) {
  KwArray* array = Array1(0, 1);
  *Element(array, 0) = Wide("留下");
  KwVariant holder = ArrayValue(array);
  // The source is freed along with the destination's old value; the copy must be taken first.
  ASSERT_EQ(KwVariantCopy(&holder, Element(array, 0)), 0);
  EXPECT_EQ(Utf8Of(holder.wide), "留下");
  // Copying a variant onto itself succeeds and leaves its value as it was.
  EXPECT_EQ(KwVariantCopy(&holder, &holder), 0);
  EXPECT_EQ(Utf8Of(holder.wide), "留下");
  KwVariantClear(&holder);
}

TEST(RuntimeVariants, ReferencesAreCopiedOrFollowed) {
  KwVariant target = Integer(5);
  KwVariant ref;
  KwVariantInit(&ref);
  ref.vt = KW_VT_BYREF | KW_VT_VARIANT;
  ref.ref = &target;

  KwVariant copy;
  KwVariantInit(&copy);
  // KwVariantCopy keeps a reference pointing at the same target, while KwVariantCopyValue follows
  // it and copies the integer 5.
  ASSERT_EQ(KwVariantCopy(&copy, &ref), 0);
  EXPECT_EQ(copy.ref, &target);
  ASSERT_EQ(KwVariantCopyValue(&copy, &ref), 0);
  EXPECT_EQ(copy.vt, KW_VT_INTEGER);
  EXPECT_EQ(copy.i32, 5);

  KwVariant refToRef = ref;
  refToRef.ref = &ref;
  // Only one level is followed: a reference to a reference fails, as does a null target, and a
  // failed copy leaves the destination empty.
  EXPECT_EQ(KwVariantCopyValue(&copy, &refToRef), -1);
  EXPECT_EQ(copy.vt, KW_VT_EMPTY);
  KwVariant dangling = ref;
  dangling.ref = nullptr;
  EXPECT_EQ(KwVariantCopyValue(&copy, &dangling), -1);
  KwVariant unknown = Integer(1);
  unknown.vt = 0x77;
  // An unknown tag fails a plain copy too.
  EXPECT_EQ(KwVariantCopy(&copy, &unknown), -1);
  EXPECT_EQ(copy.vt, KW_VT_EMPTY);
}

TEST(RuntimeVariants, ObjectReferencesAreCounted) {
  Counted object;
  KwVariant held;
  KwVariantInit(&held);
  // Storing the object adds a reference (1→2), and copying the variant adds another (3).
  KwVariantSetDispatch(&held, &object);
  EXPECT_EQ(object.Refs, 2u);
  KwVariant copy;
  KwVariantInit(&copy);
  KwVariantCopy(&copy, &held);
  EXPECT_EQ(object.Refs, 3u);
  KwVariantSetDispatch(&held, &object);  // replacing the value drops the old reference
  EXPECT_EQ(object.Refs, 3u);
  KwVariantClear(&copy);
  KwVariantClear(&held);
  EXPECT_EQ(object.Refs, 1u);
  // A null object is stored as a DISPATCH with a null pointer rather than as empty, and AddRef and
  // Release both accept null.
  KwVariantSetDispatch(&held, nullptr);
  EXPECT_EQ(held.vt, KW_VT_DISPATCH);
  EXPECT_EQ(held.dispatch, nullptr);
  KwDispatchAddRef(nullptr);
  KwDispatchRelease(nullptr);
}
