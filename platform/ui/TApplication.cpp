#include "TApplication.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"
#include "Dialogs.h"
#include "MessageQueue.h"
#include "TForm.h"
#include "StandardIdents.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TApplication::StaticClass();
}

// The application and screen live as long as the program; they are never destroyed, so forms they
// own stay valid while other static objects go away at exit.
TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

const ClassInfo& TApplication::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TApplication>("TApplication", TComponent::StaticClass())
          .Property("HintPause", &TApplication::GetHintPause, &TApplication::SetHintPause, 500)
          .Property("HintHidePause", &TApplication::GetHintHidePause, &TApplication::SetHintHidePause, 2500)
          .Property("HintShortPause", &TApplication::GetHintShortPause, &TApplication::SetHintShortPause, 50)
          .Property("ShowHint", &TApplication::GetShowHint, &TApplication::SetShowHint, true)
          .Ident("HintColor", &TApplication::GetHintColor, &TApplication::SetHintColor, ColorIdents(), clInfoBk)
          .Property("Title", &TApplication::GetTitle, &TApplication::SetTitle, "")
          .Build();
  return info;
}

void TApplication::ProcessMessages() {
  CurrentBackend().ProcessEvents();
  MessageQueue::Instance().ProcessAll();
}

ModalDriver TApplication::SetModalDriver(ModalDriver driver) {
  std::swap(driver, FModalDriver);
  return driver;
}

void TApplication::PopModal(TForm* form) {
  auto found = std::find(FModalForms.rbegin(), FModalForms.rend(), form);
  if (found != FModalForms.rend()) FModalForms.erase(std::next(found).base());
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TMsgDlgButtons buttons = 0;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      buttons = SetOf(mbOK) | SetOf(mbCancel);
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = SetOf(mbAbort) | SetOf(mbRetry) | SetOf(mbIgnore);
      break;
    case MB_YESNOCANCEL:
      buttons = SetOf(mbYes) | SetOf(mbNo) | SetOf(mbCancel);
      break;
    case MB_YESNO:
      buttons = SetOf(mbYes) | SetOf(mbNo);
      break;
    case MB_RETRYCANCEL:
      buttons = SetOf(mbRetry) | SetOf(mbCancel);
      break;
    default:
      buttons = SetOf(mbOK);
  }
  TMsgDlgType type = mtCustom;
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      type = mtError;
      break;
    case MB_ICONQUESTION:
      type = mtConfirmation;
      break;
    case MB_ICONWARNING:
      type = mtWarning;
      break;
    case MB_ICONINFORMATION:
      type = mtInformation;
      break;
    default:
      break;
  }
  TObjectPtr<TForm> dialog(CreateMessageDialog(text, type, buttons));
  dialog->SetCaption(caption);
  return dialog->ShowModal();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}
