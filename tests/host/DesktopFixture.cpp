/*
 * Supports the desktop-host tests. It starts one offscreen Qt application, loads the plug-in once,
 * and sets up installations by running kwhost setup. It runs the report form modally while a timer
 * finds its window and drives it, and it compares window pictures with stored reference images.
 * StartApplication must run before any widget exists, so DesktopPlugin calls it first, and
 * ShowReportForm gets the plug-in through DesktopPlugin. The poll timer is a local of
 * ShowReportForm and only fires inside the modal loop that runner.Run enters.
 */
#include "DesktopFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <stdexcept>

#include "FontCacheLeaks.h"
#include "TDesktopHost.h"
#include "TPluginLibrary.h"
#include "TScenarioRunner.h"

namespace {

// A pixel differs when one of its channels is further off than this; a picture differs when more
// than this share of its pixels does (anti-aliased text edges may move a little).
constexpr int ChannelTolerance = 48;
// For a 400x300 picture (120000 pixels), more than 600 differing pixels fails the comparison.
constexpr double PixelShareTolerance = 0.005;
// How long a test may keep a form open before its window is closed for it.
constexpr int FormTimeoutMs = 20000;

std::string ReferenceFolder() {
  const char* source = std::getenv("KW_SOURCE_DIR");
  // Every reference path depends on this variable, so a missing value stops the comparison with an
  // exception.
  if (!source) throw std::runtime_error("KW_SOURCE_DIR is not set");
  return std::string(source) + "/tests/host/reference/";
}

void StartApplication() {
  // The static initialiser runs once per process. QT_QPA_PLATFORM is set before Prepare so the
  // application starts on the offscreen platform. If Prepare fails, the exception leaves `started`
  // uninitialised, and the next call tries again.
  static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string error;
    if (!TDesktopHost::Prepare(error)) throw std::runtime_error(error);
    return true;
  }();
  (void)started;
}

}  // namespace

TPluginLibrary& DesktopPlugin() {
  StartApplication();
  // Created once and never deleted, so the plug-in outlives every test in the process.
  static TPluginLibrary* const plugin = new TPluginLibrary(BuildFile("libZELR07C.so"));
  return *plugin;
}

TDesktopInstallation::TDesktopInstallation(const std::string& language) {
  // Runs kwhost as a separate program to write the folder, database and registry for the given
  // language. A non-zero exit throws with its error output.
  TProgramRun setup = RunProgram(BuildFile("kwhost"), {"setup", "--folder", FInstallation.Folder(), "--database",
                                                       FInstallation.Database(), "--registry",
                                                       FInstallation.Registry(), "--language", language,
                                                       "--data", std::string(std::getenv("KW_SOURCE_DIR")) + "/language"});
  if (setup.Status != 0) throw std::runtime_error("kwhost setup failed: " + setup.Errors);
  // Only after setup succeeds is this process switched to the new installation.
  FInstallation.UseInThisProcess();
}

QWidget* FindWindow(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == name && window->isVisible()) return window;
  return nullptr;
}

nlohmann::json ShowReportForm(const TDesktopInstallation& installation, const std::function<void(QWidget& form)>& drive) {
  TPluginLibrary& plugin = DesktopPlugin();
  // Several installations can exist in one process (the picture test makes one per language), so
  // this one is made current before the store opens its database.
  installation.Installation().UseInThisProcess();
  auto context = std::make_shared<THostContext>();
  context->Store = std::make_shared<TCompanyStore>(installation.Installation().Database(), false);
  TDesktopHost::Attach(*context);
  // Waits for the form's window, drives it once, and closes it when the test left it open.
  QTimer poll;
  QElapsedTimer waited;
  waited.start();
  bool driven = false;
  // On the first tick that finds the visible window, drive runs once. On any later tick where the
  // window is still visible, the window is closed, which ends the modal run.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* form = FindWindow("frmZelr07");
    if (form && !driven) {
      driven = true;
      drive(*form);
      return;
    }
    if (form && (driven || waited.elapsed() > FormTimeoutMs)) form->close();
  });
  // Polls every 20 ms. Ticks arrive only while an event loop runs, which is inside runner.Run.
  poll.start(20);
  const nlohmann::json scenario = {{"user", "U001"}, {"company", "KWT01"}, {"database", "KWTDEMO"}, {"show", "modal"}};
  TScenarioRunner runner(plugin, context, scenario);
  runner.SetInteractive(true);
  // Returns the report built by the scenario run once the form's modal loop ends.
  return runner.Run();
}

std::string ComparePicture(const QImage& picture, const std::string& name) {
  const std::string reference = ReferenceFolder() + name + ".png";
  const QImage shot = picture.convertToFormat(QImage::Format_RGB32);
  // When KW_UPDATE_REFERENCE is "1", the shot becomes the new reference and nothing is compared.
  if (const char* update = std::getenv("KW_UPDATE_REFERENCE"); update && std::string(update) == "1") {
    if (!shot.save(QString::fromStdString(reference))) return "cannot write " + reference;
    return {};
  }
  const std::string fresh = ReferenceFolder() + name + ".new.png";
  const QImage expected = QImage(QString::fromStdString(reference)).convertToFormat(QImage::Format_RGB32);
  // Every failing path saves the shot as <name>.new.png and names that file in the message.
  auto differs = [&](const std::string& why) {
    shot.save(QString::fromStdString(fresh));
    return why + "; the new picture is " + fresh;
  };
  if (expected.isNull()) return differs("no reference " + reference);
  if (expected.size() != shot.size())
    return differs("size " + std::to_string(shot.width()) + "x" + std::to_string(shot.height()) + ", reference " +
                   std::to_string(expected.width()) + "x" + std::to_string(expected.height()));
  // A pixel counts as off when any channel differs by more than 48. For example, (100,100,100)
  // against (150,100,100) differs by 50 in red and counts.
  long off = 0;
  for (int y = 0; y < shot.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x)
      if (std::abs(qRed(a[x]) - qRed(b[x])) > ChannelTolerance || std::abs(qGreen(a[x]) - qGreen(b[x])) > ChannelTolerance ||
          std::abs(qBlue(a[x]) - qBlue(b[x])) > ChannelTolerance)
        ++off;
  }
  const double share = static_cast<double>(off) / (static_cast<double>(shot.width()) * shot.height());
  if (share > PixelShareTolerance) return differs(std::to_string(off) + " pixels differ from " + reference);
  // When the pictures match, a .new.png left by an earlier failing run is removed.
  std::remove(fresh.c_str());
  return {};
}
