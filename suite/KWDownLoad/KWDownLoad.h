#ifndef KWDOWNLOAD_H
#define KWDOWNLOAD_H
/* The suite's download library: tells whether a local program file is older than the server's,
 * downloads the server's newer file as a zip archive and unpacks it into the program's folder.
 * The plug-in loads it by name at run time ("KWDownLoad.dll", the file libKWDownLoad.so) and
 * binds these exports.
 *
 * Texts cross the boundary as NUL-terminated UTF-8. A message buffer of messageSize bytes receives
 * a NUL-terminated text (cut when longer); it may be NULL. Nothing is raised across the
 * boundary. */

#include <stdbool.h>
#include <stddef.h>

#if defined(KWDOWNLOAD_BUILD)
#define KWDOWNLOAD_API __attribute__((visibility("default")))
#else
#define KWDOWNLOAD_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* True when the local file must be replaced: it is missing, or it was last modified before the
 * server's stamp, a local date and time "YYYY-MM-DD hh:nn[:ss]" ("/" or "." also separate the
 * date). A stamp that cannot be read answers false: nothing is replaced on a guess. */
KWDOWNLOAD_API bool CompareFileToDown(const char* modifyStamp, const char* localFile);

/* Downloads serverFile into localZip. serverFile is an http or https address, or a network name
 * "\\host\folder\file" fetched as http://host/folder/file. timeoutSeconds is a decimal text (60
 * when empty or not a number); the connection must be made within 15 seconds. The file is
 * written beside localZip under a temporary name and renamed over it once complete, so localZip
 * is either the whole new file or untouched. mode, reserved and systemName are not used; status
 * (may be NULL) receives the HTTP status and bytes (may be NULL) the size written, up to
 * 2^31 - 1. True when the file was downloaded; false with the reason in message. */
KWDOWNLOAD_API bool KWDownLoadFileEx(int mode, const char* reserved, const char* systemName, const char* timeoutSeconds,
                                     const char* serverFile, const char* localZip, int* status, char* message,
                                     size_t messageSize, int* bytes, unsigned char flag);

/* Unpacks the zip archive into targetFolder. Every entry must stay inside the folder: an entry
 * with an absolute name, a drive letter, a ".." part, a symbolic link, or a folder on its way
 * that is a symbolic link refuses the whole archive before anything is written, as does an
 * archive that cannot be read. Each file is written beside its final name under a temporary name
 * and renamed over it once complete and checked (its CRC), so a file is replaced only by a whole
 * new one. count (may be NULL) receives the number of files written. True when the archive was
 * unpacked; false with the reason in message. */
KWDOWNLOAD_API bool UnZipFilesOrDir(const char* zipFile, const char* targetFolder, char* message, size_t messageSize,
                                    int* count);

#ifdef __cplusplus
}
#endif

#endif
