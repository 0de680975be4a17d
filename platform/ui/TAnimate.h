#pragma once
// A small animation (one of the system's common animations or a file). Without a display nothing
// is drawn: Active and the frame range are the state, and OnOpen, OnStart and OnStop fire as the
// animation is opened, started and stopped.

#include <string>

#include "TWinControl.h"

enum TCommonAVI : uint8_t {
  aviNone,
  aviFindFolder,
  aviFindFile,
  aviFindComputer,
  aviCopyFiles,
  aviCopyFile,
  aviRecycleFile,
  aviEmptyRecycle,
  aviDeleteFile
};

class TAnimate : public TWinControl {
 public:
  explicit TAnimate(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetActive() const { return FActive; }
  void SetActive(bool active);
  TCommonAVI GetCommonAVI() const { return FCommonAVI; }
  void SetCommonAVI(TCommonAVI avi);
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& fileName);
  bool GetCenter() const { return FCenter; }
  void SetCenter(bool value) { FCenter = value; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool value) { FTransparent = value; }
  int GetRepetitions() const { return FRepetitions; }
  void SetRepetitions(int value) { FRepetitions = value; }
  int GetStartFrame() const { return FStartFrame; }
  void SetStartFrame(int value) { FStartFrame = value; }
  int GetStopFrame() const { return FStopFrame; }
  void SetStopFrame(int value) { FStopFrame = value; }
  bool GetTimers() const { return FTimers; }
  void SetTimers(bool value) { FTimers = value; }
  // Whether there is something to play: a common animation or a file.
  bool Open() const { return FCommonAVI != aviNone || !FFileName.empty(); }

  // A description may switch the animation on before naming it: it starts once loaded.
  void Loaded() override;
  void Play(int fromFrame, int toFrame, int count);
  void Stop();
  void Reset();

  TNotifyEvent OnOpen;
  TNotifyEvent OnClose;
  TNotifyEvent OnStart;
  TNotifyEvent OnStop;

 private:
  void Reopened();

  bool FActive = false;
  bool FLoadedActive = false;
  TCommonAVI FCommonAVI = aviNone;
  std::string FFileName;
  bool FCenter = true;
  bool FTransparent = true;
  int FRepetitions = 0;
  int FStartFrame = 1;
  int FStopFrame = 0;
  bool FTimers = false;
};

const EnumInfo& CommonAVIEnum();
