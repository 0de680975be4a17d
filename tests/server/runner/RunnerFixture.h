#pragma once
// A demo company in a temporary folder (or, with `postgres`, in a fresh database of a PostgreSQL
// server of the test program's own), jobs submitted through the report object, and a runner whose
// clock the test sets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DateTime.h"
#include "TCompanyStorageOpener.h"
#include "TDemoCompany.h"
#include "TJobRunner.h"
#include "TPgScratchServer.h"
#include "TSampleJob.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"

class RunnerFixture : public ::testing::Test {
 protected:
  explicit RunnerFixture(int orders = 300, bool postgres = false)
      : Database(postgres ? NewPgDatabase() : Folder / "company.db"), Seeded(Seed(orders)), Server(Database) {}

  bool Seed(int orders) {
    std::unique_ptr<TCompanyStorage> store = TCompanyStorageOpener::Open(Database, true);
    TDemoCompany::Options demo;
    demo.Orders = orders;
    demo.Today = EncodeDate(2026, 12, 11);
    TDemoCompany(demo).Fill(*store);
    return true;
  }

  // The company database, on whichever engine the test runs.
  std::unique_ptr<TCompanyStorage> Store() { return TCompanyStorageOpener::Open(Database, false); }

  // A job of the sample's shape, changed by `change` (environment [0], values [2], ...).
  std::string Submit(const std::function<void(Variant&)>& change = {}, bool periodic = false,
                     const std::string& user = "U001") {
    TSampleJob::Options options;
    options.Periodic = periodic;
    options.UserId = user;
    Variant job = TSampleJob::Build(options);
    // The sample selects the orders of a year; the tests take all order numbers of six weeks.
    job.At(2).At(1) = Variant::ArrayOf({std::string(1, '\x04'), "", ""});
    job.At(2).At(2) = Variant::ArrayOf({std::string(1, '\x04'), "20261101", "20261211"});
    if (change) change(job);
    std::string id = Server.Request(job).ToString();
    EXPECT_EQ(id.size(), 14u) << Server.ErrorDescript();
    return id;
  }

  static void SetEnv(Variant& job, int index, Variant value) { job.At(0).At(index) = std::move(value); }

  TJobRunner::Options RunnerOptions() {
    TJobRunner::Options options;
    options.DatabasePath = Database;
    options.ReportFolder = Folder / "Reports/";
    options.Clock = [this] { return Clock; };
    options.Lease = std::chrono::seconds(60);
    return options;
  }

  TCompanyStorage::JobState State(const std::string& jobId) { return *Store()->ReadJobState(jobId); }

  TempFolder Folder;
  std::string Database;
  bool Seeded;
  TdmReportCounter Server;
  double Clock = Now();

 private:
  // A fresh database of the one PostgreSQL server of the test program, started on first use.
  static std::string NewPgDatabase() {
    static std::unique_ptr<TPgScratchServer> server = std::make_unique<TPgScratchServer>();
    static int databases = 0;
    return server->CreateDatabase("runner" + std::to_string(++databases));
  }
};
