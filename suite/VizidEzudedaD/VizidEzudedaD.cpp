// The library the registry file names for the queue manager's and the browser window's program
// IDs: creates either object in the caller's process.
#include <memory>

#include "LocalServerResolver.h"
#include "TBrowserWindow.h"
#include "TQueueManager.h"
#include "Text.h"

extern "C" __attribute__((visibility("default"))) int KwCreateServerObject(const char* progId, DispatchPtr* object,
                                                                          char* error, size_t errorSize) {
  return AnswerServerObject(progId, object, error, errorSize, [](std::string_view id) -> DispatchPtr {
    if (SameText(id, TQueueManager::ProgId)) return std::make_shared<TQueueManager>();
    if (SameText(id, TBrowserWindow::ProgId)) return std::make_shared<TBrowserWindow>();
    return nullptr;
  });
}

static_assert(std::is_same_v<decltype(KwCreateServerObject), LocalServerFactory>);
