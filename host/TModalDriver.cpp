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
  FAutomation->Call("Write", {"@", "ModalResult", int32_t{2}});
}

std::string TModalDriver::NextAnswer() {
  if (FAnswers.empty()) return {};
  std::string answer = FAnswers.front();
  FAnswers.pop_front();
  return answer;
}

void TModalDriver::Step(const std::string& name, const std::string& className, const std::string& caption) {
  if (Exists("@.Message")) {
    TShownMessage message{caption, FAutomation->Call("ReadText", {"@.Message", "Caption"}).ToString(), NextAnswer()};
    if (message.Answer.empty()) {
      for (const char* button : {"OK", "Yes", "Cancel", "No"})
        if (Exists(std::string("@.") + button)) {
          message.Answer = button;
          break;
        }
    }
    FMessages.push_back(message);
    if (message.Answer.empty() || !Exists("@." + message.Answer)) {
      Cancel("the dialog \"" + message.Text + "\" has no button " + message.Answer);
      return;
    }
    Click("@." + message.Answer);
    return;
  }
  if (FStepRunner && (FReportForm.empty() || FReportForm == name)) {
    FReportForm = name;
    if (!FStepRunner()) Cancel("the form " + name + " was still open after the last step");
    return;
  }
  std::string answer = NextAnswer();
  if (answer.empty() || !Exists("@." + answer)) {
    Cancel("nothing answered the modal form " + name + " (" + className + ")");
    return;
  }
  Click("@." + answer);
}
