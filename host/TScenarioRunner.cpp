/*
 * Checks a JSON scenario's shape up front, then drives one controller through it. Start makes the
 * controller and calls Initialize. Show displays the form modeless, modal or not at all. RunSteps
 * runs steps until one fails, Finish frees the form and reads the result, and Report gathers
 * everything as JSON. In a modal show the steps run inside the plug-in's modal loop through the
 * driver's callback. FNextStep and FStopped are shared, so both paths continue one sequence.
 */
#include "TScenarioRunner.h"

#include <algorithm>
#include <stdexcept>

#include "AbiBridge.h"
#include "JsonVariant.h"
#include "THostObject.h"

namespace {

using json = nlohmann::json;

// Throws rather than defaulting, so a missing or non-text key fails the step with a message naming
// the key.
std::string Text(const json& step, const char* key) {
  auto found = step.find(key);
  if (found == step.end() || !found->is_string())
    throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
  return found->get<std::string>();
}

// The button and the fields (control name → text) of an "answerDialog" step.
TDialogAnswer DialogAnswer(const json& step) {
  // A missing fields member gives no fields. Validate has already checked that any fields are all
  // texts.
  TDialogAnswer answer{Text(step, "button"), {}};
  const json fields = step.value("fields", json::object());
  for (const auto& [control, text] : fields.items())
    answer.Fields.emplace_back(control, text.get<std::string>());
  return answer;
}

// A C copy of a value for one call; cleared when it goes.
class TCallValue {
 public:
  // Holds the C variant for one plug-in call. The destructor clears it whether the call returns or
  // throws.
  explicit TCallValue(const Variant& value) {
    KwVariantInit(&FValue);
    ToKwVariant(value, FValue);
  }
  TCallValue(const TCallValue&) = delete;
  TCallValue& operator=(const TCallValue&) = delete;
  ~TCallValue() { KwVariantClear(&FValue); }
  KwVariant* Get() { return &FValue; }

 private:
  KwVariant FValue;
};

}  // namespace

// Validate rejects any do value outside this list, and RunStep has a branch for each of its 19
// kinds.
const std::vector<std::string>& TScenarioRunner::StepKinds() {
  static const std::vector<std::string> kinds = {
      "focus",       "type",       "press",      "click",       "doubleClick", "choose",    "answerDialog",
      "answerLookup", "answerDate", "answerPhrase", "command",   "notify",      "initialize", "formInfo",
      "check",       "show",       "hide",       "free",        "process"};
  return kinds;
}

TScenarioRunner::TScenarioRunner(const TPluginLibrary& plugin, std::shared_ptr<THostContext> context, json scenario)
    : FPlugin(plugin), FContext(std::move(context)), FScenario(std::move(scenario)) {
  // Validating here makes a malformed scenario fail before any controller exists.
  Validate();
}

void TScenarioRunner::Validate() const {
  if (!FScenario.is_object()) throw std::invalid_argument("a scenario is a JSON object");
  for (const char* key : {"user", "company", "database"})
    if (FScenario.contains(key) && !FScenario[key].is_string()) throw std::invalid_argument(std::string(key) + " must be a text");
  std::string show = FScenario.value("show", "modeless");
  if (show != "modeless" && show != "modal" && show != "none")
    throw std::invalid_argument("show must be \"modeless\", \"modal\" or \"none\"");
  // The converted value is thrown away; only whether the conversion throws matters.
  if (FScenario.contains("params")) JsonToVariant(FScenario["params"]);
  const json steps = FScenario.value("steps", json::array());
  if (!steps.is_array()) throw std::invalid_argument("steps must be an array");
  for (size_t i = 0; i < steps.size(); ++i) {
    const json& step = steps[i];
    // Step numbers in messages count from 1.
    std::string where = "step " + std::to_string(i + 1) + ": ";
    if (!step.is_object() || !step.contains("do") || !step["do"].is_string())
      throw std::invalid_argument(where + "a step is an object with a \"do\" text");
    const auto& kinds = StepKinds();
    if (std::find(kinds.begin(), kinds.end(), step["do"].get<std::string>()) == kinds.end())
      throw std::invalid_argument(where + "unknown step \"" + step["do"].get<std::string>() + "\"");
    if (step.contains("fields")) {
      const json& fields = step["fields"];
      // Every value of fields must be a string, so {"Name": 3} fails here rather than mid-run.
      bool texts = fields.is_object() && std::all_of(fields.begin(), fields.end(), [](const json& f) { return f.is_string(); });
      if (!texts) throw std::invalid_argument(where + "fields must be an object of texts");
    }
    // Each value the run will convert is tried now, and a failure is prefixed with its step and
    // key.
    for (const char* key : {"params", "command", "value", "rows"})
      if (step.contains(key)) {
        try {
          JsonToVariant(step[key]);
        } catch (const std::invalid_argument& e) {
          throw std::invalid_argument(where + key + ": " + e.what());
        }
      }
  }
}

json TScenarioRunner::Run() {
  // Each run gets a new driver. In an interactive run it is never registered and only gives Report
  // its lists.
  FDriver = std::make_shared<TModalDriver>();
  if (!FInteractive) {
    FAutomation = FPlugin.Automation();
    FDriver->SetAutomation(FAutomation);
    // Registering the driver makes the plug-in call ModalStep on each modal round.
    FAutomation->Call("SetModalDriver", {DispatchPtr(FDriver)});
  }
  try {
    Start();
    // When the plug-in made no controller, Start leaves FController empty and only Finish and
    // Report run.
    if (FController) {
      Show();
      RunSteps();
    }
  } catch (const std::exception& e) {
    // An exception from Start, Show or the step calls becomes the run's error, and Finish and
    // Report still run.
    FFacts["error"] = e.what();
    FSucceeded = false;
  }
  Finish();
  if (FAutomation) {
    // The driver and the automation object hold each other; let go of both ends.
    FAutomation->Call("SetModalDriver", {Variant()});
    FDriver->SetAutomation(nullptr);
  }
  return Report();
}

void TScenarioRunner::Start() {
  try {
    FController = FPlugin.CreateController();
  } catch (const std::exception& e) {
    FFacts["controller"] = e.what();
    FSucceeded = false;
    return;
  }
  // The host object is given the same context that the answer steps fill.
  KwDispatch* host = ToKwDispatch(std::make_shared<THostObject>(FContext));
  KwVariantSetDispatch(&FController->HostObject, host);
  KwDispatchRelease(host);
  // Events call back with this runner as context. Finish resets the controller before Run returns,
  // which ends those calls.
  FController->OnControllerEvent = {&TScenarioRunner::OnEvent, this};
  // Initialize's status is only recorded here. A step of kind initialize can check a later call
  // against expect.
  FFacts["initialize"] = CallInitialize(InitializeParams(FScenario));
}

void TScenarioRunner::Show() {
  // An interactive run always shows the form modally, so the call blocks until the person closes
  // the form.
  std::string show = FInteractive ? "modal" : FScenario.value("show", "modeless");
  if (show == "none" || FController->vtbl->IsFormFreed(FController.get())) return;
  if (show == "modeless") {
    FController->vtbl->SetFormVisible(FController.get(), KW_TRUE);
    // Pending messages are processed before the first step.
    Automate("ProcessMessages", {});
    return;
  }
  // ShowFormModal blocks while the driver runs steps inside it. The runner is cleared afterwards
  // so later modal forms take queued answers, and RunSteps continues with any steps left.
  if (!FInteractive) FDriver->SetReportModal([this] { return RunNextStep(); });
  KwVariant result;
  KwVariantInit(&result);
  FController->vtbl->ShowFormModal(FController.get(), &result);
  FFacts["modalResult"] = VariantToJson(FromKwVariant(result));
  KwVariantClear(&result);
  FDriver->SetReportModal(nullptr);
}

void TScenarioRunner::RunSteps() {
  while (RunNextStep()) {
  }
}

// One step, then the posted messages; false when no step is left or the run has stopped.
bool TScenarioRunner::RunNextStep() {
  const json steps = FScenario.value("steps", json::array());
  if (FStopped || FNextStep >= steps.size()) return false;
  const json& step = steps[FNextStep++];
  // FNextStep has already advanced, so the recorded step number counts from 1.
  json outcome = {{"step", FNextStep}, {"do", step["do"]}};
  bool ok = RunStep(step, outcome);
  // After a successful step, posted messages are processed so its effects land before the next
  // step. This is skipped once the form has been freed.
  if (ok && FController && !FController->vtbl->IsFormFreed(FController.get())) {
    try {
      Automate("ProcessMessages", {});
    } catch (const std::exception& e) {
      ok = false;
      outcome["error"] = std::string("processing messages: ") + e.what();
    }
  }
  outcome["ok"] = ok;
  FOutcomes.push_back(outcome);
  // One failure stops both paths: RunSteps ends, and the modal runner answers false, which the
  // driver turns into a cancel.
  if (!ok) {
    FStopped = true;
    FSucceeded = false;
  }
  return ok;
}

bool TScenarioRunner::RunStep(const json& step, json& outcome) {
  const std::string kind = step["do"];
  try {
    if (kind == "focus") Automate("Focus", {Text(step, "path")});
    else if (kind == "type") Automate("Type", {Text(step, "path"), Text(step, "text")});
    else if (kind == "press") Automate("PressKey", {JsonToVariant(step.at("key")), JsonToVariant(step.value("modifiers", json()))});
    else if (kind == "click") Automate("Click", {Text(step, "path")});
    else if (kind == "doubleClick") Automate("DoubleClick", {Text(step, "path")});
    else if (kind == "choose") Automate("ChooseItem", {Text(step, "path"), Text(step, "item")});
    else if (kind == "answerDialog") FDriver->QueueAnswer(DialogAnswer(step));
    else if (kind == "answerLookup") FContext->LookupAnswers.push_back(step.value("cancel", false) ? Variant() : JsonToVariant(step.at("rows")));
    else if (kind == "answerDate") FContext->DateAnswers.push_back(Text(step, "date"));
    else if (kind == "answerPhrase") FContext->PhraseAnswers.push_back(Text(step, "text"));
    else if (kind == "initialize") CheckExpected(step, outcome["value"] = CallInitialize(InitializeParams(step)));
    else if (kind == "command") CheckExpected(step, outcome["value"] = CallCommand(Variant::ArrayOf({true, JsonToVariant(step.at("command"))})));
    else if (kind == "notify") CheckExpected(step, outcome["value"] = CallNotify(step.at("kind").get<int32_t>(), JsonToVariant(step.value("value", json()))));
    else if (kind == "formInfo") CheckExpected(step, outcome["value"] = CallFormInfo());
    else if (kind == "show" || kind == "hide") FController->vtbl->SetFormVisible(FController.get(), kind == "show" ? KW_TRUE : KW_FALSE);
    else if (kind == "free") FController->vtbl->FreeForm(FController.get());
    else if (kind == "process") Automate("ProcessMessages", {});
    else if (kind == "check") {
      std::string path = Text(step, "path");
      std::string property = Text(step, "property");
      // Without "equals" the step only records the value.
      const json expected = step.value("equals", json());
      // A text expected value is read through ReadText and compared as text. Otherwise Read's
      // variant is compared as JSON, so equals 5 and equals "5" read the property differently.
      json actual = expected.is_string() ? json(FAutomation->Call("ReadText", {path, property}).ToString())
                                         : VariantToJson(FAutomation->Call("Read", {path, property}));
      outcome["value"] = actual;
      if (step.contains("equals") && actual != expected) throw std::runtime_error(path + "." + property + " is " + actual.dump() + ", not " + expected.dump());
    }
    // Any kind that returns normally succeeds. Any std::exception, including one thrown by a
    // plug-in call, becomes the step's error.
    return true;
  } catch (const std::exception& e) {
    outcome["error"] = e.what();
    return false;
  }
}

void TScenarioRunner::Finish() {
  if (!FController) return;
  try {
    // Delivers what the form posted on closing (its release). Asked only now in an interactive
    // run: while it exists the automation object would answer modal forms itself.
    if (!FController->vtbl->IsFormFreed(FController.get()))
      (FAutomation ? FAutomation : FPlugin.Automation())->Call("ProcessMessages", {});
  } catch (const std::exception& e) {
    FFacts["error"] = e.what();
    FSucceeded = false;
  }
  // A form still alive at this point is freed by the host, and that is noted in the facts.
  if (!FController->vtbl->IsFormFreed(FController.get())) {
    FFacts["freedByHost"] = true;
    FController->vtbl->FreeForm(FController.get());
  }
  // The result is read after the form is freed and before the controller is destroyed.
  FFacts["resultKind"] = FController->ResultKind;
  FFacts["resultValue"] = VariantToJson(FromKwVariant(FController->ResultValue));
  FController.reset();
}

json TScenarioRunner::Report() const {
  json report = FFacts;
  report["events"] = FEvents;
  json messages = json::array();
  for (const TShownMessage& m : FDriver->Messages())
    messages.push_back({{"caption", m.Caption}, {"text", m.Text}, {"answer", m.Answer}});
  report["messages"] = messages;
  json calls = json::array();
  for (const THostCall& call : FContext->Calls) calls.push_back({{"member", call.Member}, {"detail", call.Detail}});
  report["hostCalls"] = calls;
  report["steps"] = FOutcomes;
  report["problems"] = FDriver->Problems();
  // Overall success also needs the driver to have met no problems, such as an unanswered modal
  // form.
  report["ok"] = FSucceeded && FDriver->Problems().empty();
  return report;
}

Variant TScenarioRunner::InitializeParams(const json& step) const {
  // Explicit params replace the defaults entirely. Otherwise the array holds user, company and
  // database (scenario values or fixed defaults), then 0 and an empty string.
  if (step.contains("params")) return JsonToVariant(step["params"]);
  return Variant::ArrayOf({FScenario.value("user", "U001"), FScenario.value("company", "KWT01"),
                           FScenario.value("database", "KWTDEMO"), int32_t{0}, std::string()});
}

int32_t TScenarioRunner::CallInitialize(const Variant& params) {
  TCallValue value(params);
  return FController->vtbl->Initialize(FController.get(), value.Get());
}

int32_t TScenarioRunner::CallCommand(const Variant& params) {
  TCallValue value(params);
  return FController->vtbl->ExecuteCommand(FController.get(), value.Get());
}

int32_t TScenarioRunner::CallNotify(int32_t kind, const Variant& value) {
  TCallValue call(value);
  return FController->vtbl->NotifyForm(FController.get(), kind, 0, call.Get());
}

json TScenarioRunner::CallFormInfo() {
  KwVariant info;
  KwVariantInit(&info);
  int32_t status = FController->vtbl->GetFormInfo(FController.get(), &info);
  // A non-zero status is reported as the number itself in place of the info.
  json answer = status == 0 ? VariantToJson(FromKwVariant(info)) : json(status);
  KwVariantClear(&info);
  return answer;
}

void TScenarioRunner::Automate(const char* member, std::vector<Variant> args) { FAutomation->Call(member, std::move(args)); }

void TScenarioRunner::CheckExpected(const json& step, const json& actual) {
  // Without expect the value is only recorded.
  if (step.contains("expect") && step["expect"] != actual)
    throw std::runtime_error("answered " + actual.dump() + ", expected " + step["expect"].dump());
}

void TScenarioRunner::OnEvent(void* context, int32_t eventCode, KwController*) {
  static_cast<TScenarioRunner*>(context)->FEvents.push_back(eventCode);
}
