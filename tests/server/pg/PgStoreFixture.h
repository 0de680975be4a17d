#pragma once
// One PostgreSQL server per test program, and a fresh database for each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TPgCompanyStore.h"
#include "TPgScratchServer.h"

class PgStoreFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Server()) Server() = std::make_unique<TPgScratchServer>();
  }
  static void TearDownTestSuite() { Server().reset(); }

  void SetUp() override {
    static int databases = 0;
    FConninfo = Server()->CreateDatabase("test" + std::to_string(++databases), IcuLocale());
  }

  // The language rules of the test's database; bytes when empty.
  virtual std::string IcuLocale() const { return {}; }

  const std::string& Conninfo() const { return FConninfo; }

  // The company and users that the jobs of Job() belong to: a job of an unknown one is refused.
  static void AddJobOwners(TPgCompanyStore& store) {
    store.AddCompany("DEMO", "Demo company", "DEMO");
    for (const char* user : {"U001", "U002"}) store.AddUser({user, user, "", "", ""});
  }
  void AddJobOwners() const {
    TPgCompanyStore store(Conninfo());
    AddJobOwners(store);
  }

  static TPgCompanyStore::JobRecord Job(const std::string& userId = "U001", const std::string& requestKey = "") {
    TPgCompanyStore::JobRecord job;
    job.Source = "Request";
    job.ProgramId = "ZELR07";
    job.CompanyId = "DEMO";
    job.UserId = userId;
    job.DatabaseName = "DEMO";
    job.ProgramKind = "R";
    job.Status = "queued";
    job.CreatedAt = 46000.5;
    job.JobData = std::string("\x92\x01\x00\xff", 4);
    job.RequestKey = requestKey;
    return job;
  }

 private:
  static std::unique_ptr<TPgScratchServer>& Server() {
    static std::unique_ptr<TPgScratchServer> server;
    return server;
  }
  std::string FConninfo;
};
