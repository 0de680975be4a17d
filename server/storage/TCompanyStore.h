#pragma once
// The company database in one SQLite file, for a single server: TCompanyStorage on SQLite. The
// job runner's leases are timed by the runners' clock, which every runner of the one file shares.
// Table layouts: server/SCHEMA.md.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SqliteDatabase.h"
#include "TCompanyStorage.h"

class TCompanyStore : public TCompanyStorage {
 public:
  // Opens an existing database; with `create` a missing file is created. The tables are created
  // when missing.
  TCompanyStore(const std::string& path, bool create);

  ~TCompanyStore() override;

  // Jobs. AddJob numbers the job within the day `jobDate` (YYYYMMDD) and answers its identifier
  // once the job is on disk. Jobs added at the same time from several threads of this process
  // share one commit (see JobWriter), so each waits for one disk flush, not for all the others'.
  std::string AddJob(const std::string& jobDate, const JobRecord& job) override;
  std::optional<JobRecord> ReadJob(const std::string& jobId) override;
  bool UpdateJobStatus(const std::string& jobId, const std::string& messageLog, double when) override;
  int64_t JobCount() override;
  // Health of the file for a settings check: the first problem SQLite's quick check reports, or
  // nothing; and how many users of the user table can log in.
  std::optional<std::string> IntegrityProblem() override;
  int64_t UsersWhoCanLogIn() override;
  // The user and company of a job.
  std::optional<std::pair<std::string, std::string>> JobOwner(const std::string& jobId) override;

  std::vector<PlanItem> UnplannedJobs(int limit) override;
  bool PlanJob(const std::string& jobId, double nextRun) override;
  bool FailQueuedJob(const std::string& jobId, const std::string& reason, double when) override;

  // Running jobs, as TCompanyStorage describes them: a claim is one transaction, and leases run
  // out by the `now` the runners pass.
  std::optional<ClaimedJob> ClaimDueJob(const std::string& owner, double now, double leaseDays, int maxAttempts) override;
  std::vector<std::string> FailAbandonedJobs(double now, int maxAttempts, const std::string& reason) override;
  bool RenewLease(const std::string& jobId, const std::string& owner, double until, const std::string& progress) override;
  bool FinishRun(const std::string& jobId, const std::string& owner, const JobRun& run, const std::string& status,
                 double nextRun) override;
  bool ReleaseJob(const std::string& jobId, const std::string& owner) override;
  bool CancelJob(const std::string& jobId) override;
  std::optional<JobState> ReadJobState(const std::string& jobId) override;
  std::vector<JobState> UserJobs(const std::string& userId, const std::string& companyId, int limit) override;
  std::vector<JobRun> JobRuns(const std::string& jobId) override;
  std::optional<double> NextDueTime() override;

  int64_t CountAssemblyOrders(const AssemblyOrderFilter& filter) override;
  void ForEachAssemblyOrder(const AssemblyOrderFilter& filter, const std::function<bool(const AssemblyOrder&)>& row) override;

  // Companies, users and their log-ins.
  bool CompanyExists(const std::string& companyId) override;
  std::optional<std::string> CompanyDatabaseName(const std::string& companyId) override;
  bool UserExists(const std::string& userId) override;
  // The stored password hash of a user of the user table, or nothing when the user cannot log in.
  std::optional<std::string> PasswordHash(const std::string& userId) override;
  void SetPasswordHash(const std::string& userId, const std::string& hash) override;

  // Condition schemes of one user and program.
  std::vector<SchemeRecord> Schemes(const std::string& creator, const std::string& programme) override;
  std::vector<SchemeRecord> SchemeList(const std::string& creator, const std::string& programme) override;
  std::optional<SchemeRecord> FindScheme(const std::string& creator, const std::string& programme,
                                         const std::string& name) override;
  bool SchemeExists(const std::string& creator, const std::string& programme, const std::string& name) override;
  void InsertScheme(const SchemeRecord& scheme) override;  // raises when the name is taken
  void ReplaceScheme(const SchemeRecord& scheme) override;  // inserts or overwrites
  bool DeleteScheme(const std::string& creator, const std::string& programme, const std::string& name) override;
  bool RenameScheme(const std::string& creator, const std::string& programme, const std::string& oldName,
                    const std::string& newName) override;

  std::optional<RightsRecord> Rights(const std::string& userId, const std::string& programId) override;

  // Master data as the host's services answer it (positional rows, see SCHEMA.md).
  std::optional<Row> MasterRow(const std::string& table, const std::string& kind, const std::vector<std::string>& params) override;
  std::vector<Row> LookupRows(const std::string& table, const std::string& kind, const std::vector<std::string>& params) override;
  std::vector<std::pair<std::string, std::string>> SysInfo(const std::string& companyId) override;
  std::optional<std::string> SystemSetting(const std::string& key) override;
  // The message text in the language of the code page (936 simplified, 950 traditional, else English).
  std::optional<std::string> Message(const std::string& type, const std::string& id, int codePage) override;

  // Writing master data (the seed and tests). Writes between BeginBulk and CommitBulk form one
  // transaction, rolled back if the store goes before CommitBulk.
  void BeginBulk() override;
  void CommitBulk() override;
  void AddCompany(const std::string& id, const std::string& name, const std::string& dbName) override;
  void SetSysInfo(const std::string& companyId, const std::string& name, const std::string& value) override;
  void SetSystemSetting(const std::string& key, const std::string& description, const std::string& value) override;
  void AddUser(const Row& columns) override;  // MA001 … MA005
  void AddProgram(const Row& columns) override;  // MB001 … MB009
  void AddReportDefaults(const Row& columns) override;  // MT001 … MT013
  void AddNote(const Row& columns) override;  // MS001 … MS006
  void SetSiteSetting(const std::string& code, const std::string& address, const std::string& description) override;
  void AddAssemblyOrder(const AssemblyOrder& order) override;
  void AddMessage(const MessageText& message) override;
  void SetRights(const RightsRecord& rights) override;

 private:
  void CreateSchema();
  bool HasColumn(const char* table, const char* column);
  void InsertRow(const char* sql, const Row& columns, size_t count);
  class JobWriter;
  std::string FPath;
  SqliteDatabase FDb;
  std::shared_ptr<JobWriter> FJobWriter;
  std::unique_ptr<SqliteDatabase::Transaction> FBulk;
};
