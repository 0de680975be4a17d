/*
 * Implements a top-level window. The constructor adds it to Screen, and AfterConstruction reads
 * its descriptions and then fires OnCreate. Showing places the form, makes its handle, fires
 * OnShow, asks the backend to show it, makes it Screen's active form and focuses a control; hiding
 * undoes this in reverse. ShowModal steps a loop that processes messages, checks ModalResult and
 * calls the application's modal driver; CloseModal may keep the form open, and EndModalLoop runs
 * on every way out. Freeing is deferred by posting CM_RELEASE, which a modal form postpones until
 * its loop ends.
 */
#include "TForm.h"

#include <utility>

#include "Backend.h"
#include "ClassBuilder.h"
#include "FormReader.h"
#include "MessageQueue.h"
#include "TApplication.h"
#include "TScreen.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TForm::StaticClass();
}

namespace {

// No user can end a modal loop headless; a driver that never does is stopped after this many steps.
constexpr int MaxModalSteps = 10000;

}  // namespace

const EnumInfo& BorderIconsEnum() {
  static const EnumInfo info("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
  return info;
}

const EnumInfo& FormBorderStyleEnum() {
  static const EnumInfo info("TFormBorderStyle",
                             {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  return info;
}

const EnumInfo& PositionEnum() {
  static const EnumInfo info("TPosition",
                             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  return info;
}

const EnumInfo& WindowStateEnum() {
  static const EnumInfo info("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
  return info;
}

const EnumInfo& FormStyleEnum() {
  static const EnumInfo info("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  // Forms start hidden and keep their own font, colour and hint setting rather than taking the
  // parent's.
  FVisible = false;
  FParentFont = false;
  FParentColor = false;
  FParentShowHint = false;
  SetBounds(0, 0, 320, 240);
  Screen->AddForm(this);
}

TForm::~TForm() {
  Destroying();
  Screen->RemoveForm(this);
  // Application must not keep pointing at a destroyed main form.
  if (Application->GetMainForm() == this) Application->SetMainForm(nullptr);
}

const ClassInfo& TForm::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TForm>("TForm", TWinControl::StaticClass())
          .Object("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl)
          .Set("BorderIcons", &TForm::GetBorderIcons, &TForm::SetBorderIcons, BorderIconsEnum(),
               int64_t{SetOf(biSystemMenu) | SetOf(biMinimize) | SetOf(biMaximize)})
          .Enum("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle, FormBorderStyleEnum(), bsSizeable)
          .Property("Caption", &TControl::GetCaption, &TControl::SetCaption, "")
          .Property("ClientHeight", &TControl::GetClientHeight, &TControl::SetClientHeight)
          .Property("ClientWidth", &TControl::GetClientWidth, &TControl::SetClientWidth)
          .Enum("FormStyle", &TForm::GetFormStyle, &TForm::SetFormStyle, FormStyleEnum(), fsNormal)
          .Property("KeyPreview", &TForm::GetKeyPreview, &TForm::SetKeyPreview, false)
          .Property("OldCreateOrder", &TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder, false)
          .Property("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch, 96)
          .Enum("Position", &TForm::GetPosition, &TForm::SetPosition, PositionEnum(), poDesigned)
          .Property("Scaled", &TForm::GetScaled, &TForm::SetScaled, true)
          .Property("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight, 13)
          .Enum("WindowState", &TForm::GetWindowState, &TForm::SetWindowState, WindowStateEnum(), wsNormal)
          .Event("OnActivate", &TForm::OnActivate)
          .Event("OnClose", &TForm::OnClose)
          .Event("OnCloseQuery", &TForm::OnCloseQuery)
          .Event("OnCreate", &TForm::OnCreate)
          .Event("OnDeactivate", &TForm::OnDeactivate)
          .Event("OnDestroy", &TForm::OnDestroy)
          .Event("OnHide", &TForm::OnHide)
          .Event("OnShow", &TForm::OnShow)
          .Build();
  return info;
}

void TForm::AfterConstruction() {
  TWinControl::AfterConstruction();
  // Descriptions are read before DoCreate, so OnCreate handlers see the loaded properties.
  ReadInheritedDescriptions(*this, TForm::StaticClass());
  DoCreate();
}

void TForm::BeforeDestruction() {
  // A visible form is hidden first, so OnHide and OnDeactivate run before OnDestroy.
  if (FVisible) Hide();
  DoDestroy();
  TWinControl::BeforeDestruction();
}

void TForm::DoCreate() { OnCreate(this); }

void TForm::DoDestroy() { OnDestroy(this); }

void TForm::DoShow() { OnShow(this); }

void TForm::DoHide() { OnHide(this); }

void TForm::DoClose(TCloseAction& action) { OnClose(this, action); }

void TForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  bool loading = InState(csLoading);
  // While loading, the control may not be focusable yet, so only the owning form is checked; focus
  // moves only once the form is loaded and visible.
  if (control && (GetParentForm(control) != this || (!loading && !control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = control;
  if (!loading && FVisible) FFocus.SetFocusedControl(control, TFocusReason::Direct);
}

void TForm::FocusControl(TWinControl* control) {
  if (control && GetParentForm(control) != this) throw EInvalidOperation("Cannot focus a control of another form");
  // The control is remembered before the visibility check, so a hidden or disabled form keeps it
  // even though it throws.
  FActiveControl = control;
  if (!FVisible || !GetEnabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FFocus.SetFocusedControl(control, TFocusReason::Direct);
}

void TForm::DefocusControl(TControl* control, bool removing) {
  // A control being removed is reported to the focus manager, and ActiveControl is cleared when it
  // lies inside it.
  if (removing) {
    FFocus.ControlRemoved(control);
    if (FActiveControl && FActiveControl->IsChildOf(control)) FActiveControl = nullptr;
    return;
  }
  TWinControl* focused = FFocus.FocusedControl();
  if (FActiveControl && FActiveControl->IsChildOf(control)) FActiveControl = nullptr;
  // During destruction the focus is left where it is.
  if (focused && focused->IsChildOf(control) && !InState(csDestroying))
    FFocus.SetFocusedControl(nullptr, TFocusReason::Removal);
}

void TForm::ActivateFocus() {
  TWinControl* target = FActiveControl;
  // When ActiveControl is missing or cannot take focus, a search from the start picks the target,
  // which may be null.
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
  FActiveControl = target;
  FFocus.SetFocusedControl(target, TFocusReason::Activation);
}

bool TForm::Showing() const { return FVisible && (!GetParent() || GetParent()->Showing()); }

bool TForm::Active() const { return FVisible && Screen->GetActiveForm() == this; }

void TForm::SetVisible(bool visible) {
  if (visible == FVisible) return;
  // OnShow and OnHide handlers may free the form, so self is checked after each before members are
  // touched again.
  const TWeakRef<TForm> self(this);
  if (visible) {
    PlaceByPosition();
    HandleNeeded();
    FVisible = true;
    DoShow();
    // An OnShow handler that hid or freed the form ends the showing here.
    if (!self || !FVisible) return;
    HandleNeeded();  // again, should a handler of OnShow have destroyed it
    CurrentBackend().ShowForm(*this, FModal);
    Screen->SetActiveForm(this);
    ActivateFocus();
    if (self && FVisible) OnActivate(this);
    return;
  }
  DoHide();
  if (!self) return;
  // FVisible is cleared only after OnHide, so its handlers still see a visible form.
  FVisible = false;
  if (HandleAllocated()) CurrentBackend().HideForm(*this);
  // Only the active form fires OnDeactivate, before Screen forgets it.
  if (Screen->GetActiveForm() == this) {
    OnDeactivate(this);
    Screen->SetActiveForm(nullptr);
  }
}

// Centres the form as Position asks: on the screen, or on the form that owns it.
void TForm::PlaceByPosition() {
  // Minimised and maximised forms are not moved.
  if (FWindowState != wsNormal) return;
  TRect area = Rect(0, 0, Screen->GetWidth(), Screen->GetHeight());
  if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
    auto* owner = FPosition == poMainFormCenter ? Application->GetMainForm() : dynamic_cast<TForm*>(Owner());
    // A missing centre form, or the form itself, leaves the position as it is.
    if (!owner || owner == this) return;
    area = owner->BoundsRect();
  } else if (FPosition != poScreenCenter && FPosition != poDesktopCenter) {
    return;
  }
  // Example: on a 1024 by 768 screen a 320 by 240 form goes to (1024 - 320) / 2 = 352, (768 - 240)
  // / 2 = 264.
  SetBounds(area.Left + (area.Width() - GetWidth()) / 2, area.Top + (area.Height() - GetHeight()) / 2, GetWidth(),
            GetHeight());
}

void TForm::SetWindowState(TWindowState state) {
  if (state == FWindowState) return;
  FWindowState = state;
  // Without a handle the state is only stored.
  if (HandleAllocated()) CurrentBackend().SetWindowState(*this, state);
}

TRect TForm::GetClientRect() const {
  TRect frame = CurrentBackend().FormFrame(FBorderStyle);
  // For example, a frame of 4 on each side gives a 320-wide form a 312-wide client area; a frame
  // larger than the form gives 0, not a negative size.
  return Rect(0, 0, std::max(0, GetWidth() - frame.Left - frame.Right),
              std::max(0, GetHeight() - frame.Top - frame.Bottom));
}

bool TForm::CloseQuery() {
  bool canClose = true;
  // Without a handler, or when none vetoes, the form may close.
  OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  // A modal form is not closed here: mrCancel makes the modal loop end it through CloseModal.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      // The form is freed later, when its CM_RELEASE message is handled.
      Release();
      break;
    case caNone:
      break;
  }
}

void TForm::Release() { PostMessage(this, CM_RELEASE); }

// Ends a modal loop: the close query and OnClose may keep the form open (ModalResult back to 0).
void TForm::CloseModal() {
  // A refused close query keeps caNone and so keeps the loop running.
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) {
    FModalResult = mrNone;
    return;
  }
  // Only caNone keeps the form open; caFree postpones the release to EndModalLoop.
  if (action == caFree) FReleasePending = true;
}

TModalResult TForm::ShowModal() {
  // The form must be hidden, enabled and not already modal.
  if (FVisible || !GetEnabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  FModal = true;
  FModalResult = mrNone;
  Application->PushModal(this);
  try {
    Show();
    RunModalLoop();
  } catch (...) {
    try {
      // A failure while leaving the modal state is swallowed so that the loop's exception is the
      // one rethrown.
      EndModalLoop();
    } catch (...) {
      // The loop's own exception is the one to report; the form has left the modal state.
    }
    throw;
  }
  EndModalLoop();
  return FModalResult;
}

void TForm::RunModalLoop() {
  for (int step = 0;; ++step) {
    Application->ProcessMessages();
    if (FModalResult != mrNone) {
      CloseModal();
      // CloseModal resets ModalResult to mrNone when the form stays open, and the loop goes on.
      if (FModalResult != mrNone) return;
    }
    // A copy: the step may install another driver, which would destroy the one running.
    const ModalDriver driver = Application->GetModalDriver();
    // Without a driver the loop stops at once, unless messages already set a result.
    if (!driver)
      throw EModalError("ShowModal of " + GetName() + " (" + ClassName() +
                        "): no modal driver is installed, so nothing could ever close it");
    // Steps 0 to 9999 each call the driver, 10000 calls in all; step 10000 throws.
    if (step >= MaxModalSteps)
      throw EModalError("The modal driver did not close " + GetName() + " within " + std::to_string(MaxModalSteps) +
                        " steps");
    driver(*this);
  }
}

// The form leaves the modal state, is released when that was asked for during the loop, and
// hides; OnHide and OnDeactivate run last, so an exception of theirs leaves nothing undone.
void TForm::EndModalLoop() {
  // The form leaves the application's modal stack before it is released or hidden.
  Application->PopModal(this);
  FModal = false;
  // std::exchange clears the flag, so a pending release is posted only once.
  if (std::exchange(FReleasePending, false)) Release();
  if (FVisible) Hide();
}

bool TForm::DialogKey(uint16_t key, TShiftState shift) {
  // Alt combinations are left to other handlers.
  if (InShift(shift, ssAlt)) return false;
  if (key == VK_TAB) {
    if (InShift(shift, ssCtrl)) return false;
    // Tab moves forward and Shift+Tab back; Ctrl+Tab is not handled here.
    SelectNext(FActiveControl, !InShift(shift, ssShift), true);
    return true;
  }
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
    // Arrow keys move among the children of the active control's parent and are consumed even
    // without an active control.
    if (FActiveControl && FActiveControl->GetParent())
      FActiveControl->GetParent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
    return true;
  }
  return false;
}

void TForm::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case CM_RELEASE:
      // Inside the modal loop the release is postponed, and a cancel result, if none is set yet,
      // makes the loop end so EndModalLoop can release the form.
      if (FModal) {
        FReleasePending = true;
        if (FModalResult == mrNone) FModalResult = mrCancel;
        return;
      }
      Free();
      return;
    case WM_NEXTDLGCTL:
      // A nonzero LParam means WParam holds the handle of the window to focus; an unknown handle
      // is ignored.
      if (message.LParam != 0) {
        if (TWinControl* target = FindControl(static_cast<THandle>(message.WParam))) target->SetFocus();
        return;
      }
      // Otherwise a zero WParam moves forward and any other value moves back.
      SelectNext(FActiveControl, message.WParam == 0, true);
      return;
    default:
      TWinControl::DefaultHandler(message);
  }
}
