#pragma once
// The company database as the application server, the seed and the master-data reads use it:
// job submissions, log-ins, condition schemes, rights and master data. Two engines implement it:
// TCompanyStore (an SQLite file, one server) and TPgCompanyStore (PostgreSQL, several servers
// sharing one job queue); TCompanyStorageOpener picks one from a database location.
// Table layouts: server/SCHEMA.md.

#include <cstdint>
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

  struct MessageText {
    std::string Type, Id, Simplified, Traditional, English;
  };

  virtual ~TCompanyStorage() = default;

  // Jobs. AddJob numbers the job within the day `jobDate` (YYYYMMDD), unique within the
  // database, and answers its identifier once the job is stored durably. A second job of the
  // same user with the same request key is not stored: the first one's identifier is answered.
  virtual std::string AddJob(const std::string& jobDate, const JobRecord& job) = 0;
  virtual std::optional<JobRecord> ReadJob(const std::string& jobId) = 0;
  virtual bool UpdateJobStatus(const std::string& jobId, const std::string& messageLog, double when) = 0;
  virtual int64_t JobCount() = 0;
  // The user and company of a job.
  virtual std::optional<std::pair<std::string, std::string>> JobOwner(const std::string& jobId) = 0;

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
