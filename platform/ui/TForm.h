#pragma once
// A form: a top-level window with an active control, key preview, modal result, show/hide/close
// with a close action, and the events of its life. A form class's descriptions (its own and its
// ancestors', top-most first) are applied when it is created through its class or CreateObject;
// OnCreate fires after that.
//
// ShowModal runs a loop until ModalResult is set. Without a display nothing else can set it, so
// the loop calls the application's modal driver (a test or scenario) once per step; with no driver
// installed ShowModal raises EModalError instead of waiting forever.

#include <memory>
#include <stdexcept>

#include "FocusManager.h"
#include "TWinControl.h"

class EModalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  void AfterConstruction() override;
  void BeforeDestruction() override;

  TWinControl* GetActiveControl() const { return FActiveControl; }
  // Focuses the control when the form is showing, else remembers it for the next show.
  void SetActiveControl(TWinControl* control);
  bool GetKeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool keyPreview) { FKeyPreview = keyPreview; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result) { FModalResult = result; }

  void SetVisible(bool visible) override;
  bool Showing() const override;
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Modal: sets ModalResult to mrCancel. Otherwise asks OnCloseQuery, then OnClose chooses the
  // action (default caHide): hide, minimise, free (through Release) or nothing.
  void Close();
  bool CloseQuery();
  // Frees the form once the posted messages are processed (safe inside its own event handlers).
  void Release();
  TModalResult ShowModal();
  bool IsModal() const { return FModal; }
  bool Active() const;

  TBorderIcons GetBorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons icons) { FBorderIcons = icons; }
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style) { FBorderStyle = style; }
  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }
  TWindowState GetWindowState() const { return FWindowState; }
  void SetWindowState(TWindowState state);
  TFormStyle GetFormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle style) { FFormStyle = style; }
  bool GetOldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  int GetTextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool value) { FScaled = value; }
  TRect GetClientRect() const override;

  FocusManager& Focus() { return FFocus; }
  // Called by controls: the control and its children lose the focus (removing: without events).
  void DefocusControl(TControl* control, bool removing);
  // The focus moves to `control` (with exit and enter events).
  void FocusControl(TWinControl* control);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  void DefaultHandler(TMessage& message) override;
  bool DialogKey(uint16_t key, TShiftState shift) override;

 private:
  void ActivateFocus();
  void PlaceByPosition();
  void CloseModal();
  void RunModalLoop();
  void EndModalLoop();

  FocusManager FFocus{*this};
  TWinControl* FActiveControl = nullptr;
  bool FKeyPreview = false;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FReleasePending = false;
  TBorderIcons FBorderIcons = SetOf(biSystemMenu) | SetOf(biMinimize) | SetOf(biMaximize);
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  bool FOldCreateOrder = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FScaled = true;
};

const EnumInfo& BorderIconsEnum();
const EnumInfo& FormBorderStyleEnum();
const EnumInfo& PositionEnum();
const EnumInfo& WindowStateEnum();
const EnumInfo& FormStyleEnum();
