/*
 * Registers TAnimate's published properties and events and keeps its animation state without
 * drawing anything. The source is either a common animation or a file name, and the two setters
 * keep at most one of them set. Each source change stops playback and then fires OnOpen or
 * OnClose. Active set while loading is held until Loaded; otherwise Play and Stop change FActive
 * and fire OnStart or OnStop only when it actually flips.
 */
#include "TAnimate.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TAnimate::StaticClass();
}  // namespace

const EnumInfo& CommonAVIEnum() {
  static const EnumInfo info("TCommonAVI", {"aviNone", "aviFindFolder", "aviFindFile", "aviFindComputer",
                                            "aviCopyFiles", "aviCopyFile", "aviRecycleFile", "aviEmptyRecycle",
                                            "aviDeleteFile"});
  return info;
}

TAnimate::TAnimate(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 100, 80); }

const ClassInfo& TAnimate::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TAnimate>("TAnimate", TWinControl::StaticClass())
          .Property("Center", &TAnimate::GetCenter, &TAnimate::SetCenter, true)
          .Enum("CommonAVI", &TAnimate::GetCommonAVI, &TAnimate::SetCommonAVI, CommonAVIEnum(), aviNone)
          .Property("FileName", &TAnimate::GetFileName, &TAnimate::SetFileName, "")
          .Property("Repetitions", &TAnimate::GetRepetitions, &TAnimate::SetRepetitions, 0)
          .Property("StartFrame", &TAnimate::GetStartFrame, &TAnimate::SetStartFrame, 1)
          .Property("StopFrame", &TAnimate::GetStopFrame, &TAnimate::SetStopFrame, 0)
          .Property("Timers", &TAnimate::GetTimers, &TAnimate::SetTimers, false)
          .Property("Transparent", &TAnimate::GetTransparent, &TAnimate::SetTransparent, true)
          .Property("Active", &TAnimate::GetActive, &TAnimate::SetActive, false)
          .Event("OnClose", &TAnimate::OnClose)
          .Event("OnOpen", &TAnimate::OnOpen)
          .Event("OnStart", &TAnimate::OnStart)
          .Event("OnStop", &TAnimate::OnStop)
          .Build();
  return info;
}

// Stops first, so OnStop fires for the old source before OnOpen or OnClose reports whether the new
// one can play.
void TAnimate::Reopened() {
  Stop();
  if (Open()) {
    OnOpen(this);
  } else {
    OnClose(this);
  }
}

void TAnimate::SetCommonAVI(TCommonAVI avi) {
  if (avi == FCommonAVI) return;
  FCommonAVI = avi;
  // Choosing a common animation drops the file name. aviNone leaves the name alone, but it is
  // already empty then, because a file name forces aviNone, so switching to aviNone ends in
  // OnClose.
  if (avi != aviNone) FFileName.clear();
  Reopened();
}

void TAnimate::SetFileName(const std::string& fileName) {
  if (fileName == FFileName) return;
  FFileName = fileName;
  if (!fileName.empty()) FCommonAVI = aviNone;
  Reopened();
}

void TAnimate::Loaded() {
  TWinControl::Loaded();
  // Example: Active true read before FileName stays in FLoadedActive, and it starts here only if a
  // source was loaded too.
  if (FLoadedActive && Open()) SetActive(true);
}

void TAnimate::SetActive(bool active) {
  if (InState(csLoading)) {
    FLoadedActive = active;
    return;
  }
  if (active) {
    Play(FStartFrame, FStopFrame, FRepetitions);
  } else {
    Stop();
  }
}

void TAnimate::Play(int fromFrame, int toFrame, int count) {
  if (!Open()) throw EInvalidOperation("Cannot play an animation that is not open");
  FStartFrame = fromFrame;
  FStopFrame = toFrame;
  FRepetitions = count;
  // The frame range is updated even while playing; OnStart fires only on the change from inactive
  // to active.
  if (FActive) return;
  FActive = true;
  OnStart(this);
}

void TAnimate::Stop() {
  if (!FActive) return;
  FActive = false;
  OnStop(this);
}

void TAnimate::Reset() {
  Stop();
  FStartFrame = 1;
  FStopFrame = 0;
  FRepetitions = 0;
}
