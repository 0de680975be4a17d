#pragma once
// A demo company in a temporary folder, jobs submitted through the report object, and a runner
// whose clock the test sets.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DateTime.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TJobRunner.h"
#include "TSampleJob.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"

class RunnerFixture : public ::testing::Test {
 protected:
  explicit RunnerFixture(int orders = 300) : Seeded(Seed(orders)), Server(Database) {}

  bool Seed(int orders) {
    TCompanyStore store(Database, true);
    TDemoCompany::Options demo;
    demo.Orders = orders;
    demo.Today = EncodeDate(2026, 12, 11);
    TDemoCompany(demo).Fill(store);
    return true;
  }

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

  TCompanyStore::JobState State(const std::string& jobId) { return *TCompanyStore(Database, false).ReadJobState(jobId); }

  TempFolder Folder;
  std::string Database = Folder / "company.db";
  bool Seeded;
  TdmReportCounter Server;
  double Clock = Now();
};
