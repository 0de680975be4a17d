#pragma once
// Runs a scenario (host/README.md) against a plug-in: makes a controller, hands it the host
// object, initialises and shows the report form, drives it step by step through the plug-in's
// automation object and reports, as JSON, the controller's events, the result, the messages the
// form showed, the host calls and each step's outcome. The first failing step ends the run.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "THostContext.h"
#include "TModalDriver.h"
#include "TPluginLibrary.h"

class TScenarioRunner {
 public:
  // Raises std::invalid_argument when the scenario is not well formed (before anything runs).
  TScenarioRunner(const TPluginLibrary& plugin, std::shared_ptr<THostContext> context, nlohmann::json scenario);

  nlohmann::json Run();
  // A person drives the form in real windows: no modal driver is registered, no steps run, and
  // the form is shown modally until the person closes it.
  void SetInteractive(bool interactive) { FInteractive = interactive; }
  // Every step succeeded and nothing was left unanswered.
  bool Succeeded() const { return FSucceeded; }

  // The step kinds a scenario may use.
  static const std::vector<std::string>& StepKinds();

 private:
  void Validate() const;
  void Start();
  void Show();
  void RunSteps();
  bool RunNextStep();
  bool RunStep(const nlohmann::json& step, nlohmann::json& outcome);
  void Finish();
  nlohmann::json Report() const;

  Variant InitializeParams(const nlohmann::json& step) const;
  int32_t CallInitialize(const Variant& params);
  int32_t CallCommand(const Variant& params);
  int32_t CallNotify(int32_t kind, const Variant& value);
  nlohmann::json CallFormInfo();
  void Automate(const char* member, std::vector<Variant> args);
  static void CheckExpected(const nlohmann::json& step, const nlohmann::json& actual);
  static void OnEvent(void* context, int32_t eventCode, KwController* controller);

  const TPluginLibrary& FPlugin;
  std::shared_ptr<THostContext> FContext;
  nlohmann::json FScenario;
  DispatchPtr FAutomation;
  std::shared_ptr<TModalDriver> FDriver;
  TControllerPtr FController;
  std::vector<int32_t> FEvents;
  nlohmann::json FOutcomes = nlohmann::json::array();
  nlohmann::json FFacts = nlohmann::json::object();
  size_t FNextStep = 0;
  bool FStopped = false;
  bool FSucceeded = true;
  bool FInteractive = false;
};
