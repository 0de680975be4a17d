/*
 * Loads the plug-in library once per file name and ties each harness to it. The constructor points
 * the registry at the installation, opens the company store, gets the plug-in's automation object
 * and gives it a modal driver. The destructor takes that driver away again. NewController stores a
 * host object built on the shared Context and records events in Events. InitialisedController also
 * runs Initialize with a fixed identity array and throws with the library's last error if that
 * returns non-zero.
 */
#include "PluginHarness.h"

#include <map>

#include "AbiBridge.h"
#include "THostObject.h"

const TPluginLibrary& TPluginHarness::Plugin(const std::string& fileName) {
  // The map and its libraries are never deleted, so a loaded library stays loaded through static
  // destruction and every later test.
  static auto* loaded = new std::map<std::string, TPluginLibrary*>;
  TPluginLibrary*& plugin = (*loaded)[fileName];
  if (!plugin) plugin = new TPluginLibrary(BuildFile(fileName));
  return *plugin;
}

TPluginHarness::TPluginHarness(const TInstallation& installation) {
  installation.UseInThisProcess();
  Context = std::make_shared<THostContext>();
  Context->Store = std::make_shared<TCompanyStore>(installation.Database(), false);
  Automation = Plugin().Automation();
  Driver = std::make_shared<TModalDriver>();
  Driver->SetAutomation(Automation);
  Automation->Call("SetModalDriver", {DispatchPtr(Driver)});
}

TPluginHarness::~TPluginHarness() {
  Automation->Call("SetModalDriver", {Variant()});
  Driver->SetAutomation(nullptr);
}

TControllerPtr TPluginHarness::NewController() {
  TControllerPtr controller = Plugin().CreateController();
  KwDispatch* host = ToKwDispatch(std::make_shared<THostObject>(Context));
  KwVariantSetDispatch(&controller->HostObject, host);
  KwDispatchRelease(host);
  controller->OnControllerEvent = {&TPluginHarness::OnEvent, this};
  return controller;
}

TControllerPtr TPluginHarness::InitialisedController() {
  TControllerPtr controller = NewController();
  if (InitializeWith(controller.get(), Variant::ArrayOf({"U001", "KWT01", "KWTDEMO", int32_t{0}, ""})) != 0)
    throw std::runtime_error("Initialize failed: " + Plugin().LastError());
  return controller;
}

void TPluginHarness::OnEvent(void* context, int32_t eventCode, KwController*) {
  static_cast<TPluginHarness*>(context)->Events.push_back(eventCode);
}

int32_t InitializeWith(KwController* controller, const Variant& params) {
  KwVariant value;
  KwVariantInit(&value);
  ToKwVariant(params, value);
  int32_t result = controller->vtbl->Initialize(controller, &value);
  KwVariantClear(&value);
  return result;
}
