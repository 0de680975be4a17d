#ifndef RAVEDADIVI_H
#define RAVEDADIVI_H
/* The suite's translator library: converts Chinese text between simplified (GB) and traditional
 * (Big5, Taiwan standard) characters, phrase by phrase. The plug-in loads it by name at run time
 * ("Ravedadivi.dll", the file libRavedadivi.so) and binds these exports.
 *
 * Texts cross the boundary as NUL-terminated UTF-8. A conversion answers a new string allocated
 * by the library, which the caller gives back with RavedadiviFree, or NULL when the text is NULL,
 * not valid UTF-8, or cannot be converted. Nothing is raised across the boundary. All exports may
 * be called from several threads at once. */

#if defined(RAVEDADIVI_BUILD)
#define RAVEDADIVI_API __attribute__((visibility("default")))
#else
#define RAVEDADIVI_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Simplified to traditional: "简体中文" gives "簡體中文". */
RAVEDADIVI_API char* GBtoBIG5(const char* text);
/* Traditional to simplified: "簡體中文" gives "简体中文". */
RAVEDADIVI_API char* BIG5toGB(const char* text);
/* Frees a string answered by a conversion; NULL is ignored. */
RAVEDADIVI_API void RavedadiviFree(char* text);

#ifdef __cplusplus
}
#endif

#endif
