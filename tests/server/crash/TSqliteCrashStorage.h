#pragma once
// A crash run's company database in an SQLite file: its tables read directly, its integrity
// checked with SQLite's full integrity check and foreign-key check.

#include "TCrashStorage.h"

class TSqliteCrashStorage : public TCrashStorage {
 public:
  explicit TSqliteCrashStorage(std::string path) : FPath(std::move(path)) {}

  std::string Location() const override { return FPath; }
  std::vector<StoredJob> Jobs() override;
  std::vector<StoredRun> Runs() override;
  std::vector<std::string> IntegrityProblems() override;

 private:
  std::string FPath;
};
