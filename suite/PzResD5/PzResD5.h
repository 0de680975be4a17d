#ifndef PZRESD5_H
#define PZRESD5_H
/*
 * The suite's bitmap resource library: button glyphs chosen by number and the pictures of the
 * glyph check box chosen by name. Plain C; usable from C11 and C++.
 *
 * A loaded picture is a block of 24-bit colours the library allocates; give it back with
 * FreeBmp, never with free() or delete. No function raises or unwinds: each answers a status.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define PZRES_API __attribute__((visibility("default")))
#else
#define PZRES_API
#endif

/* A picture. `pixels` holds width * height colours 0x00BBGGRR (red in the lowest byte), row by
 * row from the top, each row from the left. `transparentColor` (also 0x00BBGGRR) is the colour
 * left out when the picture is drawn; the bottom-left pixel always holds it. A glyph is a strip of
 * square images side by side: width / height of them, the first for the enabled button, the
 * second (when there is one) for the disabled button. */
typedef struct KwBitmapData {
  int32_t width;
  int32_t height;
  uint32_t* pixels;
  uint32_t transparentColor;
} KwBitmapData;

/* Answers of LoadBmp and LoadNamedBmp. */
enum {
  PZRES_OK = 0,
  PZRES_NOT_FOUND = 1,        /* the library has no picture of that number or name */
  PZRES_INVALID_ARGUMENT = 2, /* a NULL bitmap or name */
  PZRES_BAD_PICTURE = 3,      /* the stored picture could not be decoded */
  PZRES_OUT_OF_MEMORY = 4
};

/* Glyph numbers. */
enum {
  PZRES_GLYPH_CLEAR_LIST = 4, /* two images: enabled and disabled */
  PZRES_GLYPH_LOOKUP = 8,
  PZRES_GLYPH_DATE_SHORTCUT = 9,
  PZRES_GLYPH_NOTIFY_USERS = 39,
  PZRES_GLYPH_DELETE_ROW = 47,
  PZRES_GLYPH_FOOTER_SIGNOFF = 81,
  PZRES_GLYPH_OK = 82,         /* submit and keep the form open */
  PZRES_GLYPH_OK_AND_EXIT = 83 /* submit, then close the form */
};

/* Names of the glyph check box's pictures (19 x 14), for LoadNamedBmp. */
#define PZRES_PICTURE_CHECKED "CHECKED"
#define PZRES_PICTURE_UNCHECKED "UNCHECKED"
#define PZRES_PICTURE_GRAYED "GRAYED"

/* The highest glyph number the library holds. Numbers from 1 to it may still have no picture. */
PZRES_API int GetMaxBmpID(void);

/* Loads glyph number `index` into `*bitmap`. Whatever `*bitmap` held before is overwritten, not
 * freed. On failure `*bitmap` is left empty (0 x 0, pixels NULL), so FreeBmp on it is harmless.
 * Answers PZRES_OK, or PZRES_NOT_FOUND for a number without a picture (0, negative, above
 * GetMaxBmpID() or a gap), or another PZRES_ code. */
PZRES_API int LoadBmp(KwBitmapData* bitmap, int index);

/* Like LoadBmp, for a picture found by name (letter case ignored), such as PZRES_PICTURE_CHECKED. */
PZRES_API int LoadNamedBmp(KwBitmapData* bitmap, const char* name);

/* Frees the pixels of a loaded picture and leaves `*bitmap` empty. NULL, an empty bitmap and a
 * bitmap freed before are all fine. */
PZRES_API void FreeBmp(KwBitmapData* bitmap);

#ifdef __cplusplus
}
#endif

#endif
