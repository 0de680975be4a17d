/*
 * OpenReport unpacks the dispatch array, takes the trimmed job identifier and asks ReportFile for
 * the job's file. It then hands that file to TDesktopOpener. ReportFile refuses identifiers that
 * could reach outside the report folder. It tries <job>.pdf, then <job>.html, and otherwise asks
 * LatestRunFile to scan the folder for numbered runs of a periodic job.
 */
#include "TQueueManager.h"

#include <filesystem>

#include "FilePath.h"
#include "TDesktopOpener.h"
#include "TServerPaths.h"
#include "Text.h"

TQueueManager::TQueueManager() {
  Method("OpenReport", [](std::span<Variant> args) { return Variant(OpenReport(Arg(args, 0).Deref())); });
}

std::string TQueueManager::ReportFolder() { return TServerPaths::ReportFolder(); }

std::string TQueueManager::ReportFile(const std::string& jobId) {
  // Rejecting "/", "\" and ".." keeps the file inside the report folder: "../x" and "a/b" both
  // give an empty answer.
  if (jobId.empty() || jobId.find_first_of("/\\") != std::string::npos || jobId.find("..") != std::string::npos)
    return {};
  std::string folder = ReportFolder();
  if (folder.empty()) return {};
  // A plain report is preferred to numbered runs, and the PDF is preferred to the HTML page.
  for (const char* extension : {".pdf", ".html"})
    if (FileExists(folder + jobId + extension)) return folder + jobId + extension;
  return LatestRunFile(folder, jobId);
}

std::string TQueueManager::LatestRunFile(const std::string& folder, const std::string& jobId) {
  // Runs of a periodic job: <job>-0001.pdf, <job>-0002.pdf, ...; the highest run is the latest,
  // and its PDF comes before its HTML page.
  std::string bestStem, best;
  std::error_code ec;
  // With an error code, a missing or unreadable folder yields no entries instead of an exception,
  // so the answer is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string stem = entry.path().stem().string();
    std::string extension = entry.path().extension().string();
    if (extension != ".pdf" && extension != ".html") continue;
    // The stem must be the job identifier, "-" and exactly four more characters: for job "A12",
    // "A12-0003" (8 = 3 + 5 characters) passes and "A12-3" does not.
    if (stem.size() != jobId.size() + 5 || stem.compare(0, jobId.size() + 1, jobId + "-") != 0) continue;
    // The stems all have the same length, so string order is run order ("A12-0010" > "A12-0009").
    // On equal stems the .pdf replaces the .html, whichever the directory lists first.
    if (stem > bestStem || (stem == bestStem && extension == ".pdf")) {
      bestStem = stem;
      best = entry.path().filename().string();
    }
  }
  return best.empty() ? std::string() : folder + best;
}

int TQueueManager::OpenReport(const Variant& request) {
  // Both the request and its first element must be arrays whose bounds include index 0 (low ≤ 0 ≤
  // high); otherwise the answer is 1.
  if (!request.IsArray() || request.LowBound() > 0 || request.HighBound() < 0) return 1;
  const Variant& job = request.At(0).Deref();
  if (!job.IsArray() || job.LowBound() > 0 || job.HighBound() < 0) return 1;
  std::string file = ReportFile(Trim(VarToStr(job.At(0))));
  if (file.empty()) return 1;
  // 0 when opened or recorded, 2 when the opener failed.
  return TDesktopOpener::Open(file) ? 0 : 2;
}
