/*
 * Turns each backend call into one text line that names the control by its owner-chain path, and
 * appends that line to the log only while recording is on. Handle creation still returns the base
 * backend's handle, so controls go on working; every other call does nothing but record.
 */
#include "HeadlessBackend.h"

#include "TForm.h"

namespace {

// "frmMain.edName" (owner chain names), or the class name of an unnamed control.
std::string PathOf(const TControl& control) {
  // The walk stops at the first owner without a name. For example, "edName" owned by "frmMain"
  // gives "frmMain.edName", but under an unnamed form it gives just "edName".
  std::string path = control.GetName().empty() ? control.ClassName() : control.GetName();
  for (const TComponent* owner = control.Owner(); owner && !owner->GetName().empty(); owner = owner->Owner())
    path = owner->GetName() + "." + path;
  return path;
}

}  // namespace

void HeadlessBackend::Record(const std::string& line) {
  // Calls made while recording is off leave no trace; they are not kept back for later.
  if (FRecording) FLog.push_back(line);
}

uintptr_t HeadlessBackend::CreateHandle(TWinControl& control) {
  Record("CreateHandle " + PathOf(control));
  return Backend::CreateHandle(control);
}

void HeadlessBackend::DestroyHandle(TWinControl& control) { Record("DestroyHandle " + PathOf(control)); }

void HeadlessBackend::SetBounds(TWinControl& control, const TRect& r) {
  // Bounds are written as left,top,width,height; for example, a control at 10,20 that is 100 wide
  // and 25 high records "SetBounds frmMain.edName 10,20,100,25".
  Record("SetBounds " + PathOf(control) + " " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
         std::to_string(r.Width()) + "," + std::to_string(r.Height()));
}

void HeadlessBackend::SetVisible(TWinControl& control, bool visible) {
  Record("SetVisible " + PathOf(control) + (visible ? " True" : " False"));
}

void HeadlessBackend::SetEnabled(TWinControl& control, bool enabled) {
  Record("SetEnabled " + PathOf(control) + (enabled ? " True" : " False"));
}

void HeadlessBackend::SetText(TWinControl& control, const std::string& text) {
  Record("SetText " + PathOf(control) + " '" + text + "'");
}

void HeadlessBackend::SetFocus(TWinControl& control) { Record("SetFocus " + PathOf(control)); }

void HeadlessBackend::ShowForm(TForm& form, bool modal) {
  Record(std::string(modal ? "ShowModal " : "ShowForm ") + PathOf(form));
}

void HeadlessBackend::HideForm(TForm& form) { Record("HideForm " + PathOf(form)); }

void HeadlessBackend::SetWindowState(TForm& form, TWindowState state) {
  // The window state is logged as its integer value, not as its name.
  Record("SetWindowState " + PathOf(form) + " " + std::to_string(static_cast<int>(state)));
}

void HeadlessBackend::Beep() { Record("Beep"); }
