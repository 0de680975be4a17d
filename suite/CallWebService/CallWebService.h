#ifndef CALLWEBSERVICE_H
#define CALLWEBSERVICE_H
/* The suite's web-service library: posts a request to a service and leaves the answer in a file.
 * The plug-in loads it by name at run time ("CallWebService.dll", the file
 * libCallWebService.so) and binds this export.
 *
 * Texts cross the boundary as NUL-terminated UTF-8. Nothing is raised across the boundary. */

#include <stddef.h>

#if defined(CALLWEBSERVICE_BUILD)
#define CALLWEBSERVICE_API __attribute__((visibility("default")))
#else
#define CALLWEBSERVICE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Posts `request` (the body, sent as text/xml in UTF-8) to `address` (http or https only) with
 * the method name (such as "PORTAL.getAllUser") in the SOAPAction header, and writes the answer's
 * body to `answerFile`, replacing the file. The connection must be made within 10 seconds and the
 * whole exchange finish within `timeoutSeconds` (60 when 0 or less). Answers 1 when the service
 * answered with a 2xx status and the file was written; otherwise 0, with a NUL-terminated reason
 * in `error` (at most errorSize bytes, cut when longer; `error` may be NULL) and no answer file
 * left behind. */
CALLWEBSERVICE_API int CallWebServiceFx(const char* address, const char* method, const char* request,
                                        const char* answerFile, char* error, size_t errorSize,
                                        int timeoutSeconds);

#ifdef __cplusplus
}
#endif

#endif
