#pragma once
// The queue manager ("VizidEzudedaD.Class1"): opens the report a job produced with the desktop's
// opener. A job's report is the file <job identifier>.pdf, else <job identifier>.html, else the
// latest run's file of a periodic job (<job identifier>-0003.pdf), in the report folder the job
// runner writes to (TServerPaths::ReportFolder). Report files appear only once complete.

#include <string>

#include "DispatchObject.h"

class TQueueManager : public DispatchObject {
 public:
  static constexpr const char* ProgId = "VizidEzudedaD.Class1";

  // OpenReport(array): the array is [[job identifier, second identifier, user, product], user,
  // flag]. Answers 0 when the report was opened, 1 when the array names no job or the job has no
  // report file, 2 when the opener could not be started.
  TQueueManager();

  // The folder reports are looked for in, ending in "/"; empty when none is configured.
  static std::string ReportFolder();
  // The report file of the job; empty when there is none. Identifiers that could name a file
  // elsewhere (with "/", "\" or "..") have none.
  static std::string ReportFile(const std::string& jobId);

 private:
  static int OpenReport(const Variant& request);
  static std::string LatestRunFile(const std::string& folder, const std::string& jobId);
};
