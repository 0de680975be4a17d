/*
 * Builds message dialogs as forms holding a TDialogText label over one row of TButtons, one per
 * requested kind in the fixed order of the ButtonKinds table, sized and centred from the measured
 * text. During static initialisation the application's message-box handler is set to
 * ShowMessageBox, which turns classic MB_ flags into a button set and a dialog type and builds the
 * same form. MessageDlg and ShowMessage create a dialog, hold it in a TObjectPtr and show it
 * modally.
 */
#include "Dialogs.h"

#include <algorithm>
#include <vector>

#include "Backend.h"
#include "ClassBuilder.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TGraphicControl.h"

namespace {

// The message text of a dialog.
class TDialogText : public TGraphicControl {
 public:
  explicit TDialogText(TComponent* owner) : TGraphicControl(owner) {}

  // Built once, on first call, with Caption registered through TControl's own accessors.
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TDialogText>("TDialogText", TGraphicControl::StaticClass())
                                       .Property("Caption", &TControl::GetCaption, &TControl::SetCaption, "")
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

 protected:
  // The label's size comes from the text extent measured in CreateMessageDialog, so the text fills
  // it from its top-left corner.
  void Paint() override { GetCanvas()->TextOut(0, 0, GetCaption()); }
};

// Calls StaticClass during static initialisation, so the class info exists before any dialog is
// built.
[[maybe_unused]] const ClassInfo& RegisteredText = TDialogText::StaticClass();

// One kind of button: its set member, the component name FindComponent finds it by, its caption
// with "&" accelerator, and its modal result.
struct ButtonKind {
  TMsgDlgBtn Button;
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

// The table order is the left-to-right order of the buttons; Help carries mrNone, so it gives no
// modal result of its own.
constexpr ButtonKind ButtonKinds[] = {{mbYes, "Yes", "&Yes", mrYes},
                                      {mbNo, "No", "&No", mrNo},
                                      {mbOK, "OK", "OK", mrOk},
                                      {mbCancel, "Cancel", "Cancel", mrCancel},
                                      {mbAbort, "Abort", "&Abort", mrAbort},
                                      {mbRetry, "Retry", "&Retry", mrRetry},
                                      {mbIgnore, "Ignore", "&Ignore", mrIgnore},
                                      {mbAll, "All", "&All", mrAll},
                                      {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
                                      {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
                                      {mbHelp, "Help", "&Help", mrNone}};

// nullptr for mtCustom, where CreateMessageDialog titles the dialog with the application title
// instead.
const char* TypeCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    default:
      return nullptr;
  }
}

// The buttons and the kind of a message box of the classic flags (MB_OKCANCEL, MB_ICONERROR, ...).
TMsgDlgButtons ButtonsOfFlags(unsigned flags) {
  // The low four bits pick the button group; any value not listed gives OK alone.
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return mbOKCancel;
    case MB_ABORTRETRYIGNORE:
      return mbAbortRetryIgnore;
    case MB_YESNOCANCEL:
      return mbYesNoCancel;
    case MB_YESNO:
      return mbYesNo;
    case MB_RETRYCANCEL:
      return SetOf(mbRetry) | SetOf(mbCancel);
    default:
      return SetOf(mbOK);
  }
}

TMsgDlgType TypeOfFlags(unsigned flags) {
  // Bits four to seven pick the kind of dialog; without a listed one it is mtCustom.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return mtError;
    case MB_ICONQUESTION:
      return mtConfirmation;
    case MB_ICONWARNING:
      return mtWarning;
    case MB_ICONINFORMATION:
      return mtInformation;
    default:
      return mtCustom;
  }
}

// The caption derived from the flags is replaced by the caller's; the answer is the modal result
// of the pressed button.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TObjectPtr<TForm> dialog(CreateMessageDialog(text, TypeOfFlags(flags), ButtonsOfFlags(flags)));
  dialog->SetCaption(caption);
  return dialog->ShowModal();
}

// The application shows its message boxes with these dialogs.
[[maybe_unused]] const bool MessageBoxInstalled = [] {
  // Runs once, during static initialisation of this file.
  TApplication::SetMessageBoxHandler(ShowMessageBox);
  return true;
}();

// Sizes in the form's client coordinates; Margin frames the text and the button row and separates
// them.
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonSpacing = 8;
constexpr int Margin = 12;

}  // namespace

TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons) {
  auto* form = CreateObject<TForm>(Application);
  // Any exception while building frees the half-built form and rethrows, since the caller never
  // receives it.
  try {
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(SetOf(biSystemMenu));
    form->SetPosition(poScreenCenter);
    form->SetKeyPreview(true);
    const char* caption = TypeCaption(type);
    form->SetCaption(caption ? caption : Application->GetTitle());

    auto* text = new TDialogText(form);
    text->SetName("Message");
    text->SetParent(form);
    text->SetCaption(message);
    // Measured with the form's font, so the label is exactly as large as its text.
    TSize extent = CurrentBackend().TextExtent(*form->GetFont(), message);
    text->SetBounds(Margin, Margin, extent.cx, extent.cy);

    std::vector<TButton*> created;
    // Walking the table rather than the set fixes the order of the buttons.
    for (const ButtonKind& kind : ButtonKinds) {
      if ((buttons & SetOf(kind.Button)) == 0) continue;
      auto* button = new TButton(form);
      button->SetName(kind.Name);
      button->SetParent(form);
      button->SetCaption(kind.Caption);
      button->SetModalResult(kind.Result);
      created.push_back(button);
    }
    auto has = [&](TMsgDlgBtn b) { return (buttons & SetOf(b)) != 0; };
    // mbYesNo makes Yes the default and No the cancel button; for mbAbortRetryIgnore both chosen
    // kinds are absent, so no button becomes default or cancel and no active control is set.
    TMsgDlgBtn defaultButton = has(mbOK) ? mbOK : has(mbYes) ? mbYes : mbHelp;
    TMsgDlgBtn cancelButton = has(mbCancel) ? mbCancel : has(mbNo) ? mbNo : mbOK;
    for (const ButtonKind& kind : ButtonKinds) {
      // Finds each button by the name given above; kinds not created give null and are skipped.
      auto* button = dynamic_cast<TButton*>(form->FindComponent(kind.Name));
      if (!button) continue;
      button->SetDefault(kind.Button == defaultButton);
      button->SetCancel(kind.Button == cancelButton);
      if (kind.Button == defaultButton) form->SetActiveControl(button);
    }

    int count = static_cast<int>(created.size());
    // Two buttons need 2 × 75 + 8 = 158; with text 100 wide the client is 158 + 24 = 182 wide and
    // the row starts at (182 − 158) / 2 = 12. No buttons give 0, not −8.
    int buttonsWidth = count * ButtonWidth + std::max(0, count - 1) * ButtonSpacing;
    int clientWidth = std::max(extent.cx, buttonsWidth) + 2 * Margin;
    int clientHeight = Margin + extent.cy + Margin + ButtonHeight + Margin;
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    int left = (clientWidth - buttonsWidth) / 2;
    for (TButton* button : created) {
      // Every button sits on one row, Margin above the client area's bottom edge.
      button->SetBounds(left, clientHeight - Margin - ButtonHeight, ButtonWidth, ButtonHeight);
      left += ButtonWidth + ButtonSpacing;
    }
  } catch (...) {
    form->FreeQuietly();
    throw;
  }
  return form;
}

int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  TObjectPtr<TForm> dialog(CreateMessageDialog(message, type, buttons));
  return dialog->ShowModal();
}

// mtCustom has no type caption, so the dialog is titled with the application title; the modal
// result is dropped.
void ShowMessage(const std::string& message) {
  TObjectPtr<TForm> dialog(CreateMessageDialog(message, mtCustom, SetOf(mbOK)));
  dialog->ShowModal();
}
