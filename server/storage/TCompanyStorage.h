#pragma once
// The company database as the application server, the seed and the master-data reads use it:
// job submissions, the job runner's queue, log-ins, condition schemes, rights, master data and the
// report's assembly-order reads. Two engines implement it:
// TCompanyStore (an SQLite file, one server) and TPgCompanyStore (PostgreSQL, several servers
// sharing one job queue); TCompanyStorageOpener picks one from a database location.
// Table layouts: server/SCHEMA.md.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TCompanyStorage {
 public:
  using Row = std::vector<std::string>;

  struct JobRecord {
    std::string JobId;  // answered by AddJob; ignored when adding
    std::string Source;
    std::string ProgramId, CompanyId, UserId, DatabaseName, ProgramKind;
    int RunMode = 0;
    double StartTime = 0;
    bool Periodic = false;
    std::string ComputerName;
    std::string Status;
    std::string MessageLog;
    double StatusTime = 0;
    double CreatedAt = 0;
    std::string JobData;
    // The client's key of this submission: a second job of the same user with the same key is
    // not stored, AddJob answers the first one's identifier. Empty: no key.
    std::string RequestKey;
  };

  struct SchemeRecord {
    std::string Name, Creator, Programme, Fields, Values, CreateDate;
    std::string DateRules;  // the scheme's date rule entries (DCONDITION), '' when it has none
  };

  struct RightsRecord {
    std::string UserId, ProgramId;
    std::string Role, CanRun, CanExport, Rights, Department, Remark;
    std::string Level2, Level3, BaseLimited;
    std::vector<std::string> Limits;
  };

  struct AssemblyOrder {
    std::string OrderType, OrderNo, AssemblyDate, DocumentDate, ProductCode, ProductName;
    double Quantity = 0, UnitCost = 0, TotalCost = 0;
    std::string Warehouse, Status, Creator, Remark;
  };

  // The conditions of an assembly-order selection. Empty texts and lists leave a side open.
  struct AssemblyOrderFilter {
    std::string OrderFrom, OrderTo;   // order type followed by order number; the end matches as a prefix
    std::vector<std::string> Orders;  // order type followed by order number; used when not empty
    std::string AssemblyFrom, AssemblyTo, DocumentFrom, DocumentTo;  // YYYYMMDD
    std::string Status;               // "Y", "N" or "V"; empty: all
    bool ByDocumentDate = false;      // sort by document date instead of assembly date
  };

  // The runner's view of a job: its state and the record of its runs.
  struct JobState {
    std::string JobId, ProgramId, UserId, CompanyId, Source, Status, Reason, Progress, MessageLog;
    double CreatedAt = 0, NextRun = 0, StartedAt = 0, FinishedAt = 0;
    int RunMode = 0, RunCount = 0;
    bool Periodic = false;
    std::vector<std::string> Files;
  };

  struct JobRun {
    int RunNo = 0;
    std::string RunDay, Status, Reason;
    double DueAt = 0, StartedAt = 0, FinishedAt = 0;
    std::vector<std::string> Files;
  };

  // A submitted job the runner has not planned yet (no next run).
  struct PlanItem {
    std::string JobId;
    int RunMode = 0;
    double StartTime = 0, CreatedAt = 0;
    bool Periodic = false;
    std::string JobData;
  };

  // A job the runner claimed: its identifier, stored array, when its run was due, the number of
  // this run and how many times the job has been claimed since its last finished run.
  struct ClaimedJob {
    std::string JobId;
    std::string JobData;
    double DueAt = 0;
    int RunNo = 0;
    int Attempts = 0;
    bool Periodic = false;
    double StartTime = 0;
  };

  struct MessageText {
    std::string Type, Id, Simplified, Traditional, English;
  };

  virtual ~TCompanyStorage() = default;

  // Jobs. AddJob numbers the job within the day `jobDate` (YYYYMMDD), unique within the
  // database, and answers its identifier once the job is stored durably. A second job of the
  // same user with the same request key is not stored: the first one's identifier is answered.
  // A job of a company or user the database does not hold is refused ("Unknown company …",
  // "Unknown user …").
  virtual std::string AddJob(const std::string& jobDate, const JobRecord& job) = 0;
  virtual std::optional<JobRecord> ReadJob(const std::string& jobId) = 0;
  virtual bool UpdateJobStatus(const std::string& jobId, const std::string& messageLog, double when) = 0;
  virtual int64_t JobCount() = 0;
  // The user and company of a job.
  virtual std::optional<std::pair<std::string, std::string>> JobOwner(const std::string& jobId) = 0;

  // Health of the database for a settings check: the first problem found, or nothing; and how
  // many users of the user table can log in.
  virtual std::optional<std::string> IntegrityProblem() = 0;
  virtual int64_t UsersWhoCanLogIn() = 0;

  // Running jobs. Date-times (`now`, `when`, next runs, run records) are the runner's clock, in
  // days as DateTime.h counts them. Submitted jobs ("Request") wait as "queued"; the runner plans
  // each once (its next run), then a runner claims a due one with a lease in one step
  // ("running"), renews the lease while it works and finishes it only while it still holds the
  // lease. A job whose lease ran out (its runner died) is claimed again, or failed once it has
  // been claimed `maxAttempts` times. Several runners, threads or processes, never hold one job
  // at once. The engine decides by which clock a lease runs out: SQLite by the runners' (one
  // machine), PostgreSQL by the database's (servers whose clocks differ).
  virtual std::vector<PlanItem> UnplannedJobs(int limit) = 0;
  // Sets the first run of an unplanned queued job; false when it is planned or no longer queued.
  virtual bool PlanJob(const std::string& jobId, double nextRun) = 0;
  // A queued job that cannot be run becomes "failed"; false for a job in any other state.
  virtual bool FailQueuedJob(const std::string& jobId, const std::string& reason, double when) = 0;
  // Claims one due job: first an abandoned run (its lease ran out, claimed fewer than
  // `maxAttempts` times), then a job to run at once, then the others by due time and number. The
  // lease lasts `leaseDays`. Nothing when no job is due.
  virtual std::optional<ClaimedJob> ClaimDueJob(const std::string& owner, double now, double leaseDays,
                                                int maxAttempts) = 0;
  // Jobs whose lease ran out and that were claimed `maxAttempts` times become "failed"; answers them.
  virtual std::vector<std::string> FailAbandonedJobs(double now, int maxAttempts, const std::string& reason) = 0;
  // Extends the owner's lease to `until` and shows the run's progress; false when the lease was
  // lost (taken over or the job is no longer running).
  virtual bool RenewLease(const std::string& jobId, const std::string& owner, double until,
                          const std::string& progress) = 0;
  // Ends the claimed run and records it: "done" or "failed" with a reason, or back to "queued"
  // for a periodic job's next run at `nextRun` (> 0). False, and nothing written, when the lease
  // was lost meanwhile.
  virtual bool FinishRun(const std::string& jobId, const std::string& owner, const JobRun& run,
                         const std::string& status, double nextRun) = 0;
  // Gives a claimed run back unfinished (its runner is stopping): the job waits again, due as
  // before, and the interrupted claim does not count as an attempt. False when the lease was lost.
  virtual bool ReleaseJob(const std::string& jobId, const std::string& owner) = 0;
  // A queued job becomes "cancelled"; false for a job in any other state.
  virtual bool CancelJob(const std::string& jobId) = 0;
  virtual std::optional<JobState> ReadJobState(const std::string& jobId) = 0;
  // A user's jobs of a company, newest first; all users' with an empty user.
  virtual std::vector<JobState> UserJobs(const std::string& userId, const std::string& companyId, int limit) = 0;
  virtual std::vector<JobRun> JobRuns(const std::string& jobId) = 0;
  // The earliest moment a queued job is due or a running job's lease runs out, or nothing.
  virtual std::optional<double> NextDueTime() = 0;

  // Assembly orders. Count answers how many the filter selects; ForEach streams them in report
  // order to `row` (false stops).
  virtual int64_t CountAssemblyOrders(const AssemblyOrderFilter& filter) = 0;
  virtual void ForEachAssemblyOrder(const AssemblyOrderFilter& filter,
                                    const std::function<bool(const AssemblyOrder&)>& row) = 0;

  // Companies, users and their log-ins.
  virtual bool CompanyExists(const std::string& companyId) = 0;
  virtual std::optional<std::string> CompanyDatabaseName(const std::string& companyId) = 0;
  virtual bool UserExists(const std::string& userId) = 0;
  // The stored password hash of a user of the user table, or nothing when the user cannot log in.
  virtual std::optional<std::string> PasswordHash(const std::string& userId) = 0;
  virtual void SetPasswordHash(const std::string& userId, const std::string& hash) = 0;

  // Condition schemes of one user and program, sorted by name (bytes).
  virtual std::vector<SchemeRecord> Schemes(const std::string& creator, const std::string& programme) = 0;
  // The same list without the field lists, values and date rules (left empty): what a list of
  // schemes shows. One scheme whole, or nothing.
  virtual std::vector<SchemeRecord> SchemeList(const std::string& creator, const std::string& programme) = 0;
  virtual std::optional<SchemeRecord> FindScheme(const std::string& creator, const std::string& programme,
                                                 const std::string& name) = 0;
  virtual bool SchemeExists(const std::string& creator, const std::string& programme, const std::string& name) = 0;
  virtual void InsertScheme(const SchemeRecord& scheme) = 0;   // raises when the name is taken
  virtual void ReplaceScheme(const SchemeRecord& scheme) = 0;  // inserts or overwrites
  virtual bool DeleteScheme(const std::string& creator, const std::string& programme, const std::string& name) = 0;
  virtual bool RenameScheme(const std::string& creator, const std::string& programme, const std::string& oldName,
                            const std::string& newName) = 0;

  virtual std::optional<RightsRecord> Rights(const std::string& userId, const std::string& programId) = 0;

  // Master data as the host's services answer it (positional rows, see SCHEMA.md).
  virtual std::optional<Row> MasterRow(const std::string& table, const std::string& kind,
                                       const std::vector<std::string>& params) = 0;
  virtual std::vector<Row> LookupRows(const std::string& table, const std::string& kind,
                                      const std::vector<std::string>& params) = 0;
  virtual std::vector<std::pair<std::string, std::string>> SysInfo(const std::string& companyId) = 0;
  virtual std::optional<std::string> SystemSetting(const std::string& key) = 0;
  // The message text in the language of the code page (936 simplified, 950 traditional, else English).
  virtual std::optional<std::string> Message(const std::string& type, const std::string& id, int codePage) = 0;

  // Writing master data (the seed and tests). Writes between BeginBulk and CommitBulk form one
  // transaction, rolled back if the storage goes before CommitBulk.
  virtual void BeginBulk() = 0;
  virtual void CommitBulk() = 0;
  virtual void AddCompany(const std::string& id, const std::string& name, const std::string& dbName) = 0;
  virtual void SetSysInfo(const std::string& companyId, const std::string& name, const std::string& value) = 0;
  virtual void SetSystemSetting(const std::string& key, const std::string& description, const std::string& value) = 0;
  virtual void AddUser(const Row& columns) = 0;            // MA001 … MA005
  virtual void AddProgram(const Row& columns) = 0;         // MB001 … MB009
  virtual void AddReportDefaults(const Row& columns) = 0;  // MT001 … MT013
  virtual void AddNote(const Row& columns) = 0;            // MS001 … MS006
  virtual void SetSiteSetting(const std::string& code, const std::string& address, const std::string& description) = 0;
  virtual void AddAssemblyOrder(const AssemblyOrder& order) = 0;
  virtual void AddMessage(const MessageText& message) = 0;
  virtual void SetRights(const RightsRecord& rights) = 0;
};
