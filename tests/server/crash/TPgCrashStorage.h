#pragma once
// A crash run's company database on PostgreSQL: its tables read directly; its integrity checked
// with amcheck (every B-tree index of the public schema against its table, every table's heap)
// and with queries for what the constraints promise (one job per user and request key, no run
// without its job).

#include "TCrashStorage.h"

class TPgCrashStorage : public TCrashStorage {
 public:
  explicit TPgCrashStorage(std::string conninfo) : FConninfo(std::move(conninfo)) {}

  std::string Location() const override { return FConninfo; }
  std::vector<StoredJob> Jobs() override;
  std::vector<StoredRun> Runs() override;
  std::vector<std::string> IntegrityProblems() override;

 private:
  std::string FConninfo;
};
