#pragma once
// What the desktop host's tests share: the Qt application on the offscreen platform with the
// widget library chosen for the plug-in, the plug-in loaded once, an installation in a language,
// the report form driven by input events while it runs modally, and pictures compared with the
// references in tests/host/reference/.

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "PluginFixture.h"

class TPluginLibrary;

// The offscreen Qt application and the widget library named to plug-ins; the plug-in, loaded once.
TPluginLibrary& DesktopPlugin();

// An installation set up for the plug-in in this process, its language 936, 950 or 437.
class TDesktopInstallation {
 public:
  explicit TDesktopInstallation(const std::string& language);
  const TInstallation& Installation() const { return FInstallation; }

 private:
  TInstallation FInstallation;
};

// Shows the report form as `kwhost show` does and, once its window is up, runs `drive` on it
// (inside the form's modal loop); if the form is still open afterwards its window is closed.
// Answers the report `kwhost show` prints.
nlohmann::json ShowReportForm(const TDesktopInstallation& installation, const std::function<void(QWidget& form)>& drive);

// The visible top-level window of that name; nullptr when none.
QWidget* FindWindow(const QString& name);

// Compares the picture with reference/<name>.png within a tolerance; answers what differs (empty
// when alike) and leaves the picture as reference/<name>.new.png beside it. With
// KW_UPDATE_REFERENCE=1 it writes the reference instead.
std::string ComparePicture(const QImage& picture, const std::string& name);
