/*
 * Implements the application object: its published hint and title properties, pumping backend
 * events and posted messages, and a stack of forms in modal loops with the innermost last. Message
 * boxes go through one process-wide handler installed from elsewhere; until one is installed,
 * MessageBox throws.
 */
#include "TApplication.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"
#include "EInvalidOperation.h"
#include "MessageQueue.h"
#include "StandardIdents.h"
#include "TForm.h"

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
  // The swap leaves the previous driver in the parameter, which is returned so a caller can put it
  // back later.
  std::swap(driver, FModalDriver);
  return driver;
}

void TApplication::PopModal(TForm* form) {
  // Searches from the innermost end and erases only that occurrence: with [A, B, A], PopModal(A)
  // leaves [A, B]. std::next(found).base() is the forward iterator to the same element. A form not
  // on the stack is ignored.
  auto found = std::find(FModalForms.rbegin(), FModalForms.rend(), form);
  if (found != FModalForms.rend()) FModalForms.erase(std::next(found).base());
}

namespace {

MessageBoxHandler& InstalledMessageBox() {
  // A function-local static is constructed on first call, so it exists even when a handler is
  // installed during another file's static initialization.
  static MessageBoxHandler handler;
  return handler;
}

}  // namespace

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  const MessageBoxHandler& handler = InstalledMessageBox();
  if (!handler) throw EInvalidOperation("No message dialogs are linked to show '" + text + "'");
  return handler(text, caption, flags);
}

void TApplication::SetMessageBoxHandler(MessageBoxHandler handler) { InstalledMessageBox() = std::move(handler); }

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Dropping the pointer keeps GetMainForm from answering a form that is being removed.
  if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}
