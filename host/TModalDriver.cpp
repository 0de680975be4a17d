/*
 * Answers the modal form each time ModalStep is called. It acts only through the automation
 * object's Exists, Click, Type, ReadText and Write members on paths that start with @. Answers
 * come first in, first out from the queue that QueueAnswer fills. Shown messages and problems
 * accumulate for the report. Every check goes through FAutomation, which therefore has to be set
 * before the first ModalStep.
 */
#include "TModalDriver.h"

TModalDriver::TModalDriver() {
  Method("ModalStep", [this](std::span<Variant> args) {
    Step(Arg(args, 0).Deref().ToString(), Arg(args, 1).Deref().ToString(), Arg(args, 2).Deref().ToString());
    return Variant();
  });
}

bool TModalDriver::Exists(const std::string& path) { return FAutomation->Call("Exists", {path}).ToBool(); }

void TModalDriver::Click(const std::string& path) { FAutomation->Call("Click", {path}); }

void TModalDriver::Cancel(const std::string& why) {
  FProblems.push_back(why);
  // Records why, then writes 2 to the form's ModalResult through the automation object.
  FAutomation->Call("Write", {"@", "ModalResult", int32_t{2}});
}

TDialogAnswer TModalDriver::NextAnswer() {
  if (FAnswers.empty()) return {};
  TDialogAnswer answer = FAnswers.front();
  FAnswers.pop_front();
  return answer;
}

void TModalDriver::Answer(const TDialogAnswer& answer) {
  for (const auto& [control, text] : answer.Fields) FAutomation->Call("Type", {"@." + control, text});
  Click("@." + answer.Button);
}

void TModalDriver::Step(const std::string& name, const std::string& className, const std::string& caption) {
  if (Exists("@.Message")) {
    TDialogAnswer answer = NextAnswer();
    // A message with no queued button takes the first of OK, Yes, Cancel and No that exists.
    if (answer.Button.empty()) {
      for (const char* button : {"OK", "Yes", "Cancel", "No"})
        if (Exists(std::string("@.") + button)) {
          answer.Button = button;
          break;
        }
    }
    TShownMessage message{caption, FAutomation->Call("ReadText", {"@.Message", "Caption"}).ToString(), answer.Button};
    FMessages.push_back(message);
    // A queued button that the dialog lacks also cancels; the message is recorded before that.
    if (answer.Button.empty() || !Exists("@." + answer.Button)) {
      Cancel("the dialog \"" + message.Text + "\" has no button " + answer.Button);
      return;
    }
    Answer(answer);
    return;
  }
  // The first non-message form seen while a runner is set becomes the report form. Later rounds
  // run steps only for a form with that same name, and other forms fall through to queued answers.
  if (FStepRunner && (FReportForm.empty() || FReportForm == name)) {
    FReportForm = name;
    // The runner answers false once the steps are used up or the run has stopped, and the form
    // still open is then cancelled.
    if (!FStepRunner()) Cancel("the form " + name + " was still open after the last step");
    return;
  }
  TDialogAnswer answer = NextAnswer();
  if (answer.Button.empty() || !Exists("@." + answer.Button)) {
    Cancel("nothing answered the modal form " + name + " (" + className + ")");
    return;
  }
  Answer(answer);
}
