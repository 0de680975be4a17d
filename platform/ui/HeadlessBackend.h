#pragma once
// The backend without a display. It records what it is asked (one line per call, "SetText
// frmMain.edName 'abc'") and measures text with fixed metrics, so layouts are the same on every
// machine:
//   p = the font's character height in pixels (|Height|; 11 when Height is 0);
//   a wide character (East Asian wide or full-width: Chinese, Japanese, Korean) is p wide;
//   every other character is (p + 1) / 2 wide;
//   a line is p high, whatever it holds (also an empty text).
// Styles do not change the metrics.

#include <string>
#include <vector>

#include "Backend.h"

class HeadlessBackend : public Backend {
 public:
  uintptr_t CreateHandle(TWinControl& control) override;
  void DestroyHandle(TWinControl& control) override;
  void SetParent(TControl& control, TWinControl* parent) override;
  void SetBounds(TControl& control, const TRect& bounds) override;
  void SetVisible(TControl& control, bool visible) override;
  void SetEnabled(TControl& control, bool enabled) override;
  void SetText(TControl& control, const std::string& text) override;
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

  static TSize FixedTextExtent(const TFont& font, std::string_view text);

 private:
  void Record(const std::string& line);

  std::vector<std::string> FLog;
  bool FRecording = false;
  uintptr_t FNextHandle = 1;
};

// The headless backend that is in use when no other is installed.
HeadlessBackend& DefaultHeadlessBackend();
