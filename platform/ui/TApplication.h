#pragma once
// The application: hint timing, title, posted-message processing and the modal driver that acts
// inside modal loops when there is no user.

#include <functional>
#include <string>
#include <vector>

#include "TComponent.h"
#include "UiTypes.h"

class TForm;

// One step of a modal loop: look at the modal form and act on it (click, type, set ModalResult).
using ModalDriver = std::function<void(TForm& modalForm)>;
// Shows a message box (text, caption, MB_ flags) modally and answers the ID of the pressed button.
using MessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetHintPause() const { return FHintPause; }
  void SetHintPause(int ms) { FHintPause = ms; }
  int GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int ms) { FHintHidePause = ms; }
  int GetHintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int ms) { FHintShortPause = ms; }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool showHint) { FShowHint = showHint; }
  TColor GetHintColor() const { return FHintColor; }
  void SetHintColor(TColor color) { FHintColor = color; }
  const std::string& GetTitle() const { return FTitle; }
  void SetTitle(const std::string& title) { FTitle = title; }
  TForm* GetMainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }

  // Delivers the posted messages and lets the backend run its events.
  void ProcessMessages();

  // Installs the modal driver (nullptr: none) and answers the previous one.
  ModalDriver SetModalDriver(ModalDriver driver);
  const ModalDriver& GetModalDriver() const { return FModalDriver; }
  // The innermost form in a modal loop; nullptr when none.
  TForm* ModalForm() const { return FModalForms.empty() ? nullptr : FModalForms.back(); }
  // Kept by the modal loop of TForm.
  void PushModal(TForm* form) { FModalForms.push_back(form); }
  void PopModal(TForm* form);

  // A message box with buttons by the classic flags (MB_OK, MB_OKCANCEL, MB_YESNO, ...), shown
  // modally; answers IDOK, IDCANCEL, IDYES, ... (the modal results of the pressed button). The
  // message dialogs (Dialogs.h) show it; without them it raises EInvalidOperation.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags = 0);
  // Installs what shows message boxes; the message dialogs install themselves at start-up.
  static void SetMessageBoxHandler(MessageBoxHandler handler);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int FHintPause = 500;
  int FHintHidePause = 2500;
  int FHintShortPause = 50;
  bool FShowHint = true;
  TColor FHintColor = clInfoBk;
  std::string FTitle;
  TForm* FMainForm = nullptr;
  ModalDriver FModalDriver;
  std::vector<TForm*> FModalForms;
};

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

extern TApplication* Application;
