#pragma once
// The host's modal driver, registered with the plug-in's automation object: each round of a
// modal loop it answers the modal form. A message dialog is answered with the next queued button
// (else its OK, Yes, Cancel or No, in that order) and its text is recorded; the report form shown
// modally runs the scenario's next step; any other modal form takes the next queued answer (its
// fields typed into the form's controls by name, then its button clicked), or is cancelled and
// recorded as unanswered.

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DispatchObject.h"

// A queued answer: the texts to type into controls of the form by name, then the button to click.
struct TDialogAnswer {
  std::string Button;
  std::vector<std::pair<std::string, std::string>> Fields;
};

struct TShownMessage {
  std::string Caption;
  std::string Text;
  std::string Answer;
};

class TModalDriver : public DispatchObject {
 public:
  // Runs the next step inside the report form's modal loop; false when no step is left.
  using StepRunner = std::function<bool()>;

  TModalDriver();

  void SetAutomation(DispatchPtr automation) { FAutomation = std::move(automation); }
  void QueueAnswer(TDialogAnswer answer) { FAnswers.push_back(std::move(answer)); }
  // While set, a modal form that is no dialog is the report form and runs steps.
  void SetReportModal(StepRunner runner) { FStepRunner = std::move(runner); }

  const std::vector<TShownMessage>& Messages() const { return FMessages; }
  const std::vector<std::string>& Problems() const { return FProblems; }

 private:
  void Step(const std::string& name, const std::string& className, const std::string& caption);
  bool Exists(const std::string& path);
  void Click(const std::string& path);
  void Cancel(const std::string& why);
  TDialogAnswer NextAnswer();
  void Answer(const TDialogAnswer& answer);

  DispatchPtr FAutomation;
  std::deque<TDialogAnswer> FAnswers;
  StepRunner FStepRunner;
  std::string FReportForm;
  std::vector<TShownMessage> FMessages;
  std::vector<std::string> FProblems;
};
