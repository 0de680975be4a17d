#pragma once
// The entry of libkw_ui_qt.so (BackendNative.h), for programs that link the library themselves,
// such as a desktop host that makes the Qt application before it loads plug-ins.

#include "BackendNative.h"

#ifdef __cplusplus
extern "C" {
#endif

// The widget table, or NULL for another version or when no Qt application can run here (no
// display and no QT_QPA_PLATFORM). Makes the Qt application when the process has none.
__attribute__((visibility("default"))) const KwNativeUi* KwNativeUiOpen(uint32_t version);

#ifdef __cplusplus
}
#endif
