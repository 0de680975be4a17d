#pragma once
// The company database: every SQL statement of the application server, of the seed and of the
// master-data reads lives here, so that another database engine means changing this one class.
// Table layouts: server/SCHEMA.md.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SqliteDatabase.h"

class TCompanyStore {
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

  struct MessageText {
    std::string Type, Id, Simplified, Traditional, English;
  };

  // Opens an existing database; with `create` a missing file is created. The tables are created
  // when missing.
  TCompanyStore(const std::string& path, bool create);

  ~TCompanyStore();

  // Jobs. AddJob numbers the job within the day `jobDate` (YYYYMMDD) and answers its identifier
  // once the job is on disk. Jobs added at the same time from several threads of this process
  // share one commit (see JobWriter), so each waits for one disk flush, not for all the others'.
  std::string AddJob(const std::string& jobDate, const JobRecord& job);
  std::optional<JobRecord> ReadJob(const std::string& jobId);
  bool UpdateJobStatus(const std::string& jobId, const std::string& messageLog, double when);
  int64_t JobCount();
  // The user and company of a job.
  std::optional<std::pair<std::string, std::string>> JobOwner(const std::string& jobId);

  // Companies, users and their log-ins.
  bool CompanyExists(const std::string& companyId);
  std::optional<std::string> CompanyDatabaseName(const std::string& companyId);
  bool UserExists(const std::string& userId);
  // The stored password hash of a user of the user table, or nothing when the user cannot log in.
  std::optional<std::string> PasswordHash(const std::string& userId);
  void SetPasswordHash(const std::string& userId, const std::string& hash);

  // Condition schemes of one user and program.
  std::vector<SchemeRecord> Schemes(const std::string& creator, const std::string& programme);
  bool SchemeExists(const std::string& creator, const std::string& programme, const std::string& name);
  void InsertScheme(const SchemeRecord& scheme);  // raises when the name is taken
  void ReplaceScheme(const SchemeRecord& scheme);  // inserts or overwrites
  bool DeleteScheme(const std::string& creator, const std::string& programme, const std::string& name);
  bool RenameScheme(const std::string& creator, const std::string& programme, const std::string& oldName,
                    const std::string& newName);

  std::optional<RightsRecord> Rights(const std::string& userId, const std::string& programId);

  // Master data as the host's services answer it (positional rows, see SCHEMA.md).
  std::optional<Row> MasterRow(const std::string& table, const std::string& kind, const std::vector<std::string>& params);
  std::vector<Row> LookupRows(const std::string& table, const std::string& kind, const std::vector<std::string>& params);
  std::vector<std::pair<std::string, std::string>> SysInfo(const std::string& companyId);
  std::optional<std::string> SystemSetting(const std::string& key);
  // The message text in the language of the code page (936 simplified, 950 traditional, else English).
  std::optional<std::string> Message(const std::string& type, const std::string& id, int codePage);

  // Writing master data (the seed and tests). Writes between BeginBulk and CommitBulk form one
  // transaction, rolled back if the store goes before CommitBulk.
  void BeginBulk();
  void CommitBulk();
  void AddCompany(const std::string& id, const std::string& name, const std::string& dbName);
  void SetSysInfo(const std::string& companyId, const std::string& name, const std::string& value);
  void SetSystemSetting(const std::string& key, const std::string& description, const std::string& value);
  void AddUser(const Row& columns);  // MA001 … MA005
  void AddProgram(const Row& columns);  // MB001 … MB009
  void AddReportDefaults(const Row& columns);  // MT001 … MT013
  void AddNote(const Row& columns);  // MS001 … MS006
  void SetSiteSetting(const std::string& code, const std::string& address, const std::string& description);
  void AddAssemblyOrder(const AssemblyOrder& order);
  void AddMessage(const MessageText& message);
  void SetRights(const RightsRecord& rights);

 private:
  void CreateSchema();
  void InsertRow(const char* sql, const Row& columns, size_t count);
  class JobWriter;
  std::string FPath;
  SqliteDatabase FDb;
  std::shared_ptr<JobWriter> FJobWriter;
  std::unique_ptr<SqliteDatabase::Transaction> FBulk;
};
