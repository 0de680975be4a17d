/* The program's server library of the assembly-order report (libZELR07S.so): the direct query,
 * report design and web report of the report form run the report on this computer through it.
 *
 * GetSvrController answers a new object; the caller calls its Execute once with the argument
 * array, reads its Message and destroys it. The entries of the table, in this order:
 *   0 Destroy(self)                      frees the object
 *   1 Version(self)                      the interface version, 1
 *   2 Message(self, result)              writes the text of the last failure (empty after a
 *                                        success) as a new wide string the caller frees with
 *                                        KwWideStringFree
 *   3 Execute(self, args) -> int32       0 when the report was made, -1 otherwise
 * args is a variant array from index 0, either of 12 elements
 *   [job ID, extension name, company ID, user ID, database name, option values, 1, program kind,
 *    run ID, product ID, options packed (0/1), interface code page]
 * or, for the program kind "B", of 7 elements
 *   [job ID, company ID, user ID, option values, database name, run ID, product ID].
 * The report is written into the report folder, named by the job ID (or "query-<time>" when the
 * job ID is empty or "ERROR"): the PDF, and the HTML page for the kind "CR" (web report). A direct
 * query (options packed 1, kind not "CR") also hands the PDF to the desktop's viewer.
 * The company database is the one the server settings name. Usable from C. */
#ifndef ZELR07S_H
#define ZELR07S_H

#include <stdint.h>

#include "kw_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZELR07S_BUILD)
#define ZELR07S_API __attribute__((visibility("default")))
#else
#define ZELR07S_API
#endif

typedef struct KwSvrController KwSvrController;

typedef struct KwSvrControllerVtbl {
  void (*Destroy)(KwSvrController* self);
  uint32_t (*Version)(KwSvrController* self);
  void (*Message)(KwSvrController* self, KwWideString* result);
  int32_t (*Execute)(KwSvrController* self, const KwVariant* args);
} KwSvrControllerVtbl;

struct KwSvrController {
  const KwSvrControllerVtbl* Vtbl;
};

ZELR07S_API KwSvrController* GetSvrController(void);

#ifdef __cplusplus
}
#endif

#endif
