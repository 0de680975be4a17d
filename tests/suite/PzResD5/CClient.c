/* A client of the resource library written in plain C: loads a glyph and a check-box picture,
 * reads a pixel, is refused a number the library does not have, and frees everything.
 * Exits 0 when every check holds; each failed check is printed. */

#include <stdio.h>

#include "PzResD5.h"

static int failures = 0;

#define CHECK(condition)                                                            \
  do {                                                                              \
    if (!(condition)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                                   \
    }                                                                               \
  } while (0)

static void CheckPicture(KwBitmapData* bitmap, int width, int height) {
  CHECK(bitmap->width == width);
  CHECK(bitmap->height == height);
  CHECK(bitmap->pixels != NULL);
  if (bitmap->pixels != NULL && bitmap->height > 0) {
    CHECK(bitmap->pixels[(bitmap->height - 1) * bitmap->width] == bitmap->transparentColor);
  }
}

int main(void) {
  KwBitmapData glyph = {0, 0, NULL, 0};
  CHECK(GetMaxBmpID() >= PZRES_GLYPH_OK_AND_EXIT);
  CHECK(LoadBmp(&glyph, PZRES_GLYPH_LOOKUP) == PZRES_OK);
  CheckPicture(&glyph, 16, 16);
  FreeBmp(&glyph);
  CHECK(glyph.pixels == NULL);

  KwBitmapData box = {0, 0, NULL, 0};
  CHECK(LoadNamedBmp(&box, PZRES_PICTURE_GRAYED) == PZRES_OK);
  CheckPicture(&box, 19, 14);
  FreeBmp(&box);

  KwBitmapData none = {0, 0, NULL, 0};
  CHECK(LoadBmp(&none, GetMaxBmpID() + 1) == PZRES_NOT_FOUND);
  CHECK(none.pixels == NULL);
  FreeBmp(&none);

  if (failures == 0) printf("all checks passed\n");
  return failures == 0 ? 0 : 1;
}
