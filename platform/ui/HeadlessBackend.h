#pragma once
// A backend without a display that records what it is asked (one line per call, "SetText
// frmMain.edName 'abc'"), for watching what the framework passes on. Like the defaults of Backend
// it shows nothing and measures with the fixed metrics of FixedMetrics.h. Install it with
// SetBackend.

#include <string>
#include <vector>

#include "Backend.h"

class HeadlessBackend : public Backend {
 public:
  uintptr_t CreateHandle(TWinControl& control) override;
  void DestroyHandle(TWinControl& control) override;
  void SetBounds(TWinControl& control, const TRect& bounds) override;
  void SetVisible(TWinControl& control, bool visible) override;
  void SetEnabled(TWinControl& control, bool enabled) override;
  void SetText(TWinControl& control, const std::string& text) override;
  void SetFocus(TWinControl& control) override;
  void ShowForm(TForm& form, bool modal) override;
  void HideForm(TForm& form) override;
  void SetWindowState(TForm& form, TWindowState state) override;
  void Beep() override;

  // The calls recorded so far, oldest first; recording is off until StartRecording.
  const std::vector<std::string>& Log() const { return FLog; }
  void StartRecording() { FRecording = true; }
  void StopRecording() { FRecording = false; }
  void ClearLog() { FLog.clear(); }

 private:
  void Record(const std::string& line);

  std::vector<std::string> FLog;
  bool FRecording = false;
};
