// form_bench: what opening the assembly-order report costs a host. A complete open goes through
// the plug-in's C entries exactly as a host does (controller, Initialize with the installation's
// settings, language files and the in-process application server, show); beside it, the time to
// build the same form from its description alone, with no services, settings or server. Also the
// resident memory that open forms add. Medians of warm runs, each phase bounded by a count and a time.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "AbiBridge.h"
#include "SystemInfo.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "THostObject.h"
#include "THostSetup.h"
#include "TModalDriver.h"
#include "TPluginLibrary.h"
#include "TfrmZelr07.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Per-phase bounds: a phase ends after Runs samples or once Seconds have passed, whichever comes
// first. The --runs and --seconds options override them and accept only positive numbers.
struct Limits {
  int Runs = 60;
  double Seconds = 20.0;
};

// Takes a copy and sorts it. For an even count it returns the upper of the two middle values, so
// [1,2,3,4] gives samples[2] = 3. An empty list gives 0, and the ratio line in main checks for
// that before dividing.
double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Runs `body` a few times unmeasured, then measures it until the count or the time is used up.
std::vector<double> Measure(const Limits& limits, const std::function<void()>& body) {
  // These warm-up runs are never timed, and they run before the deadline is set, so they do not
  // use up the phase's time.
  for (int i = 0; i < 3; ++i) body();
  std::vector<double> samples;
  Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.Seconds));
  // The deadline is checked only before a run starts, so a run that begins just before it still
  // finishes and is counted.
  while (static_cast<int>(samples.size()) < limits.Runs && Clock::now() < end) {
    Clock::time_point start = Clock::now();
    body();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return samples;
}

// The second field of /proc/self/statm is the resident size in pages. For example, 25600 pages of
// 4096 bytes each is 100 MB. If the file cannot be read, both fields stay 0 and the result is 0
// MB.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A seeded company database and an installation in a scratch folder, removed at the end.
class TScratchInstallation {
 public:
  // mkdtemp rewrites the XXXXXX of pattern in place, so pattern then holds the name of the folder
  // it created.
  TScratchInstallation() {
    char pattern[] = "/tmp/form-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a scratch folder");
    FFolder = pattern;
    {
      // The store is scoped to this block, so it is destroyed before the host setup is written and
      // before any opener opens the same database.
      TCompanyStore store(Database(), true);
      TDemoCompany::Options options;
      options.Orders = 200;
      TDemoCompany(options).Fill(store);
    }
    THostSetup::Options setup;
    setup.Folder = FFolder;
    setup.Database = Database();
    setup.RegistryFile = FFolder + "/registry.reg";
    setup.ServerLibrary = ProgramFolder() + "libRuvariVodivovO.so";
    THostSetup::Write(setup);
    // Overwrite is 1, so any KW_REGISTRY_FILE already in the environment is replaced by the
    // scratch registry written just above.
    setenv("KW_REGISTRY_FILE", setup.RegistryFile.c_str(), 1);
  }
  ~TScratchInstallation() {
    std::error_code ignored;
    // The error_code overload ignores failures, so the destructor does not throw while removing
    // the folder.
    fs::remove_all(FFolder, ignored);
  }
  std::string Database() const { return FFolder + "/company.db"; }

 private:
  std::string FFolder;
};

class TFormOpener {
 public:
  // One host context, automation object and driver are shared by every Open call. The driver is
  // wired in here and unwired in the destructor.
  TFormOpener(const TPluginLibrary& plugin, const std::string& database) : FPlugin(plugin) {
    FContext = std::make_shared<THostContext>();
    FContext->Store = std::make_shared<TCompanyStore>(database, false);
    FAutomation = plugin.Automation();
    FDriver = std::make_shared<TModalDriver>();
    FDriver->SetAutomation(FAutomation);
    // The driver is handed to the plug-in's automation object. MessagesShown later counts what the
    // driver has collected.
    FAutomation->Call("SetModalDriver", {DispatchPtr(FDriver)});
    // Every Initialize call receives this same parameter array.
    FParams = Variant::ArrayOf({"U001", "KWT01", "KWTDEMO", int32_t{0}, ""});
  }
  ~TFormOpener() {
    FAutomation->Call("SetModalDriver", {Variant()});
    FDriver->SetAutomation(nullptr);
  }

  // Controller, Initialize, show; raises when the form did not open.
  TControllerPtr Open() {
    TControllerPtr controller = FPlugin.CreateController();
    KwDispatch* host = ToKwDispatch(std::make_shared<THostObject>(FContext));
    // The host object is set into the controller before the local handle is released and before
    // Initialize runs.
    KwVariantSetDispatch(&controller->HostObject, host);
    KwDispatchRelease(host);
    KwVariant params;
    KwVariantInit(&params);
    ToKwVariant(FParams, params);
    int32_t status = controller->vtbl->Initialize(controller.get(), &params);
    // The parameters are cleared whatever the status, so they are freed even when the next line
    // throws.
    KwVariantClear(&params);
    if (status != 0) throw std::runtime_error("Initialize failed: " + FPlugin.LastError());
    controller->vtbl->SetFormVisible(controller.get(), KW_TRUE);
    // One message pass after setting the form visible; only then is visibility checked.
    FAutomation->Call("ProcessMessages");
    if (controller->vtbl->GetFormVisible(controller.get()) != KW_TRUE) throw std::runtime_error("the form did not show");
    return controller;
  }

  void ProcessMessages() { FAutomation->Call("ProcessMessages"); }
  size_t MessagesShown() const { return FDriver->Messages().size(); }

 private:
  // Only a reference is kept, so the library must outlive the opener. main meets this with a heap
  // object that is never deleted.
  const TPluginLibrary& FPlugin;
  std::shared_ptr<THostContext> FContext;
  DispatchPtr FAutomation;
  std::shared_ptr<TModalDriver> FDriver;
  Variant FParams;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures opening the assembly-order report form through the plug-in, against building "
               "the same form from its description alone, and the memory an open form adds."};
  Limits limits;
  int forms = 10;
  std::string plugin = ProgramFolder() + "libZELR07C.so";
  app.add_option("--runs", limits.Runs, "measured runs per phase")->capture_default_str()->check(CLI::PositiveNumber);
  app.add_option("--seconds", limits.Seconds, "time limit per phase")->capture_default_str()->check(CLI::PositiveNumber);
  // The range keeps the forms count at 1 or more, so the per-form division at the end never
  // divides by zero.
  app.add_option("--forms", forms, "forms kept open for the memory figure")->capture_default_str()->check(CLI::Range(1, 200));
  app.add_option("--plugin", plugin, "plug-in library")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  try {
    TScratchInstallation installation;
    static TPluginLibrary* library = new TPluginLibrary(plugin);  // a plug-in is never unloaded
    TFormOpener opener(*library, installation.Database());

    // This phase times the whole cycle inside the body: open, drop the controller, and process
    // messages.
    std::vector<double> open = Measure(limits, [&] {
      TControllerPtr controller = opener.Open();
      controller.reset();
      opener.ProcessMessages();
    });
    std::vector<double> openOnly;
    // This phase has no warm-up and no time bound, and runs at most 30 times. Only Open falls
    // inside the timing; the reset and the message pass that follow do not.
    for (int i = 0; i < std::min(limits.Runs, 30); ++i) {
      Clock::time_point start = Clock::now();
      TControllerPtr controller = opener.Open();
      openOnly.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      controller.reset();
      opener.ProcessMessages();
    }
    std::vector<double> description = Measure(limits, [] {
      // The form is built from its class with no owner: no host context, store or plug-in call is
      // involved.
      TComponent* form = TfrmZelr07::StaticClass().Create(nullptr);
      form->Free();
    });

    std::vector<TControllerPtr> kept;
    double before = ResidentMegabytes();
    // Every form stays open while memory is sampled. For example, 150 MB before and 230 MB after
    // with 10 forms gives 8 MB per form.
    for (int i = 0; i < forms; ++i) kept.push_back(opener.Open());
    double after = ResidentMegabytes();
    kept.clear();
    opener.ProcessMessages();

    std::printf("complete open (controller, Initialize, show):  median %8.3f ms  (%zu runs; goal <= 20 ms)\n",
                Median(openOnly), openOnly.size());
    std::printf("open and free again:                           median %8.3f ms  (%zu runs)\n", Median(open), open.size());
    std::printf("form built from its description alone:         median %8.3f ms  (%zu runs)\n", Median(description),
                description.size());
    // For example, 12 ms divided by 0.5 ms prints 24.0 x. A zero description median prints 0.0
    // instead.
    std::printf("complete open / description alone:             %8.1f x\n",
                Median(description) > 0 ? Median(openOnly) / Median(description) : 0.0);
    std::printf("resident memory one open form adds:           %8.2f MB  (%d forms kept open; goal <= 15 MB)\n",
                (after - before) / forms, forms);
    // The count covers every phase, not just the memory phase.
    if (opener.MessagesShown() > 0) std::printf("note: the forms showed %zu messages while opening\n", opener.MessagesShown());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "form_bench: %s\n", e.what());
    return 1;
  }
}
