#pragma once
// The company database on PostgreSQL, for several application servers sharing one job queue.
// The operations and their answers are those of TCompanyStore (same records, same rules); what
// differs is what several servers need: the day's job numbers come from a sequence of the day
// (unique across servers, a number may be skipped when a submission fails), and jobs are claimed
// for running under a lease timed by the database's clock, so a job runs on one server at a time
// and the running jobs of a server that died are taken over once their lease has run out.
//
// The store creates its tables when they are missing and brings an older layout up to date when
// it opens (under a lock, so servers starting together do it once). It is safe for use by several
// threads: each operation borrows a connection of the store's own pool.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PgConnection.h"
#include "TCompanyStorage.h"

class TPgCompanyStore : public TCompanyStorage {
 public:
  // conninfo: libpq's connection string or URI. maxConnections bounds the connections this store
  // opens at once; an operation waits for a free one.
  explicit TPgCompanyStore(const std::string& conninfo, int maxConnections = 32);
  ~TPgCompanyStore() override;
  TPgCompanyStore(const TPgCompanyStore&) = delete;
  TPgCompanyStore& operator=(const TPgCompanyStore&) = delete;

  // Jobs, as TCompanyStore's. The job's number within the day comes from the day's sequence.
  std::string AddJob(const std::string& jobDate, const JobRecord& job) override;
  std::optional<JobRecord> ReadJob(const std::string& jobId) override;
  bool UpdateJobStatus(const std::string& jobId, const std::string& messageLog, double when) override;
  int64_t JobCount() override;
  std::optional<std::pair<std::string, std::string>> JobOwner(const std::string& jobId) override;

  std::optional<std::string> IntegrityProblem() override;
  int64_t UsersWhoCanLogIn() override;

  // The runner's queue, as TCompanyStorage describes it. Claims of several servers at once pass
  // over each other's rows (SKIP LOCKED) and never take the same job; a lease runs out by the
  // database's clock. FinishRun refuses a state other than "done", "failed" or "queued".
  std::vector<PlanItem> UnplannedJobs(int limit) override;
  bool PlanJob(const std::string& jobId, double nextRun) override;
  bool FailQueuedJob(const std::string& jobId, const std::string& reason, double when) override;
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

  // Assembly orders; ForEach reads them through a cursor, a batch at a time.
  int64_t CountAssemblyOrders(const AssemblyOrderFilter& filter) override;
  void ForEachAssemblyOrder(const AssemblyOrderFilter& filter, const std::function<bool(const AssemblyOrder&)>& row) override;

  // Companies, users and their log-ins.
  bool CompanyExists(const std::string& companyId) override;
  std::optional<std::string> CompanyDatabaseName(const std::string& companyId) override;
  bool UserExists(const std::string& userId) override;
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
  std::optional<std::string> Message(const std::string& type, const std::string& id, int codePage) override;

  // Writing master data. Writes between BeginBulk and CommitBulk form one transaction, rolled
  // back if the store goes before CommitBulk; meanwhile every operation but those of the job
  // queue (AddJob and the claims) runs in it.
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
  class Lease;
  // A connection of the pool, or the bulk transaction's while one is open (unless `pooled`).
  Lease Connection(bool pooled = false);
  void Migrate();
  static int64_t SchemaStepCount();
  void InsertRow(const char* sql, const Row& columns, size_t count);
  PgResult Run(const std::string& sql, const PgParams& params = {});
  // On a connection of the pool even inside the bulk transaction: the job queue's statements.
  PgResult RunPooled(const std::string& sql, const PgParams& params = {});
  // Hands the query's rows to `batch` a batch of `size` at a time, read through a cursor; stops
  // when `batch` answers false.
  void ForEachBatch(const std::string& query, const PgParams& params, int size,
                    const std::function<bool(const PgResult&)>& batch);

  std::string FConninfo;
  int FMaxConnections;
  std::mutex FPoolLock;
  std::condition_variable FReturned;
  std::vector<std::unique_ptr<PgConnection>> FIdle;
  int FOpenConnections = 0;

  std::mutex FBulkLock;
  std::unique_ptr<PgConnection> FBulkConnection;
  std::unique_ptr<PgConnection::Transaction> FBulk;
};
