// The library the registry file names for the queue manager's and the browser window's program
// IDs: creates either object in the caller's process.
#include <cstring>
#include <memory>

#include "LocalServerResolver.h"
#include "TBrowserWindow.h"
#include "TQueueManager.h"
#include "Text.h"

namespace {

void CopyError(const std::string& text, char* error, size_t size) {
  if (!error || size == 0) return;
  std::strncpy(error, text.c_str(), size - 1);
  error[size - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int KwCreateServerObject(const char* progId, DispatchPtr* object,
                                                                          char* error, size_t errorSize) {
  try {
    if (!progId || !object) throw EOleException("No program ID or result given");
    if (SameText(progId, TQueueManager::ProgId))
      *object = std::make_shared<TQueueManager>();
    else if (SameText(progId, TBrowserWindow::ProgId))
      *object = std::make_shared<TBrowserWindow>();
    else
      throw EOleException(std::string("Invalid class string: ") + progId);
    return 0;
  } catch (const std::exception& e) {
    CopyError(e.what(), error, errorSize);
    return -1;
  }
}

static_assert(std::is_same_v<decltype(KwCreateServerObject), LocalServerFactory>);
