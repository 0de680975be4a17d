#pragma once
// `appserver --check`: validates what the server would serve from before it is started (by hand or
// by a service manager), without listening, running jobs or writing reports. Each check prints one
// line to `log`; the answer is true only when every check passed.

#include <functional>
#include <string>

struct TServerCheckSettings {
  std::string DatabasePath;  // a file or a PostgreSQL connection string
  std::string ReportFolder;
  std::string ListenAddress;
  std::string SiteAddress;
  bool RequireSessions = true;
};

bool CheckServerSettings(const TServerCheckSettings& settings, const std::function<void(const std::string&)>& log);
