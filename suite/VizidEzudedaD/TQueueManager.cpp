#include "TQueueManager.h"

#include <cstdlib>

#include "FilePath.h"
#include "SettingsKey.h"
#include "TDesktopOpener.h"
#include "Text.h"

TQueueManager::TQueueManager() {
  Method("OpenReport", [](std::span<Variant> args) { return Variant(OpenReport(Arg(args, 0).Deref())); });
}

std::string TQueueManager::ReportFolder() {
  const char* configured = std::getenv("KW_REPORT_FOLDER");
  if (configured && *configured) return IncludeTrailingSlash(configured);
  std::optional<RegistryKey> key = OpenSettingsKey();
  std::string server = key ? Trim(key->ReadString("ServerPath")) : std::string();
  if (server.empty()) return {};
  return IncludeTrailingSlash(ToPosixPath(server)) + "Reports/";
}

std::string TQueueManager::ReportFile(const std::string& jobId) {
  if (jobId.empty() || jobId.find_first_of("/\\") != std::string::npos || jobId.find("..") != std::string::npos)
    return {};
  std::string folder = ReportFolder();
  if (folder.empty()) return {};
  for (const char* extension : {".pdf", ".html"})
    if (FileExists(folder + jobId + extension)) return folder + jobId + extension;
  return {};
}

int TQueueManager::OpenReport(const Variant& request) {
  if (!request.IsArray() || request.LowBound() > 0 || request.HighBound() < 0) return 1;
  const Variant& job = request.At(0).Deref();
  if (!job.IsArray() || job.LowBound() > 0 || job.HighBound() < 0) return 1;
  std::string file = ReportFile(Trim(VarToStr(job.At(0))));
  if (file.empty()) return 1;
  return TDesktopOpener::Open(file) ? 0 : 2;
}
