/* A translator library that lacks an export: BIG5toGB when built with KW_WITHOUT_BIG5TOGB,
 * RavedadiviFree when built with KW_WITHOUT_FREE. Its functions are never called. */
#include <stddef.h>

char* GBtoBIG5(const char* text) {
  (void)text;
  return NULL;
}

#ifndef KW_WITHOUT_BIG5TOGB
char* BIG5toGB(const char* text) {
  (void)text;
  return NULL;
}
#endif

#ifndef KW_WITHOUT_FREE
void RavedadiviFree(char* text) { (void)text; }
#endif
