/*
 * Turns the host into a desktop program. Prepare opens the native widget library and publishes the
 * path of its file in KW_UI_BACKEND. Attach replaces the context's lookup and date callbacks with
 * modal Qt dialogs over the active window.
 */
#include "TDesktopHost.h"

#include <dlfcn.h>

#include <QApplication>

#include <cstdlib>

#include "HostValues.h"
#include "NativeUiEntry.h"
#include "TDateWindow.h"
#include "TLookupWindow.h"

namespace {

std::string Element(const Variant& request, int index) {
  // The index is relative to the request's lower bound, and arrays, objects and blank elements
  // read as empty text.
  const Variant& item = request.At(request.LowBound() + index).Deref();
  return item.IsArray() || item.IsDispatch() || item.IsBlank() ? std::string() : item.ToString();
}

}  // namespace

bool TDesktopHost::Prepare(std::string& error) {
  if (!KwNativeUiOpen(KW_NATIVE_UI_VERSION)) {
    error = "no window can be shown here (no display; QT_QPA_PLATFORM=offscreen draws without one)";
    return false;
  }
  Dl_info info{};
  // dladdr on one of the library's own functions finds the shared object file it was loaded from.
  if (!dladdr(reinterpret_cast<void*>(&KwNativeUiOpen), &info) || !info.dli_fname) {
    error = "the widget library's file is not known";
    return false;
  }
  // Any value already set is overwritten, so plug-ins are pointed at the library actually loaded.
  setenv("KW_UI_BACKEND", info.dli_fname, 1);
  return true;
}

void TDesktopHost::Attach(THostContext& context) {
  context.LookupWindow = [](const Variant& request, const std::vector<std::vector<std::string>>& rows) {
    // Element 3 of the request allows choosing several rows, and a blank there means a single
    // choice. Elements 0 and 1 form the window title.
    const Variant& multi = request.At(request.LowBound() + 3).Deref();
    TLookupWindow window(Element(request, 0) + " " + Element(request, 1), rows,
                         multi.IsBlank() ? false : multi.ToBool(), QApplication::activeWindow());
    // A cancelled window gives an empty variant, and an accepted one gives an array with one text
    // array per chosen row.
    if (window.exec() != QDialog::Accepted) return Variant();
    std::vector<Variant> chosen;
    for (const auto& row : window.Chosen()) chosen.push_back(TextArray(row));
    return Variant::ArrayOf(std::move(chosen));
  };
  context.DateWindow = [](const std::string& date) {
    TDateWindow window(date, QApplication::activeWindow());
    return window.exec() == QDialog::Accepted ? window.Chosen() : std::string();
  };
}
