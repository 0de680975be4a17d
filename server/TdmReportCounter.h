#pragma once
// The report object of the application server ("RuvariVodivovO.dmReportCounter"): accepts report
// jobs into the durable queue, answers a user's rights on a program and keeps the user's saved
// condition schemes. One object serves one client (its last error and its scheme list belong to
// that client); each object has its own connection to the company database.
//
// Every answer a caller expects as text is text: failures of Request / Request1 answer "ERROR"
// with the reason in ErrorDescript, the scheme calls answer the reason or an empty text.
//
// The object acts for its caller. A caller of a session reaches only its own user's schemes and
// jobs and its own company's rights, and submits jobs only as itself; what it may not do is
// refused with a text that says why (as the call's answer, or as an automation error for the
// calls that answer nothing of the kind). Jobs of a company or user the database does not know
// are refused for every caller. Request and Request1 take an optional last argument, the
// client's request key: the same key again answers the job stored the first time.
//
// InsertConTable takes [name, user, date, program ID, field list, value text, replace] and an
// optional element 7, the scheme's date rule entries (stored '' when absent); the provider
// "pvdConSave" answers them as its last field, DCONDITION.
//
// LoadTable takes [user, program ID] and an optional element 2, a scheme name. The provider
// "pvdConSave" answers the schemes of that user and program whole (field list, value text, date
// rules), only the scheme of that name when one was given. The provider "pvdConList" answers the
// same user's and program's schemes without their texts (NCONDITION, CREATOR, PROGRAMME,
// CREATE_DATE), whatever name was given: what a list of schemes shows, a small answer even for
// many schemes. Clients that know neither the name nor the second provider see no change.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DispatchObject.h"
#include "TCaller.h"

class TCompanyStorage;

class TdmReportCounter : public DispatchObject {
 public:
  static constexpr const char* ProgId = "RuvariVodivovO.dmReportCounter";
  // The server's database kind as SQLType answers it.
  static constexpr int SqlTypeSqlite = 3;

  // databaseLocation: an SQLite file or a PostgreSQL connection string (TCompanyStorageOpener).
  explicit TdmReportCounter(const std::string& databaseLocation, TCaller caller = {});
  ~TdmReportCounter() override;

  // Called after each job Request stored (the job runner looks at the queue at once).
  void OnJobStored(std::function<void()> hook) { FJobStored = std::move(hook); }

  // Failures of the database or of an argument reach the caller as automation errors.
  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override;

  Variant Request(const Variant& job, const Variant& requestKey = {});
  Variant Request1(const Variant& job, const Variant& computerName, const Variant& requestKey = {});
  std::string ErrorDescript() const { return FLastError; }
  int SQLType() const { return SqlTypeSqlite; }
  Variant GetPower(const Variant& params);
  void UpdateStatus1(const Variant& jobId, const Variant& messageLog, const Variant& now);
  void LoadTable(const Variant& params);
  std::string InsertConTable(const Variant& params);
  std::string DeleteConTable(const Variant& params);
  std::string ChangeConName(const Variant& oldKey, const Variant& newKey);
  // The client data set's read of a provider: [field names, rows], both zero-based arrays.
  Variant GetRecords(const Variant& providerName);
  static constexpr const char* SchemeProvider = "pvdConSave";
  static constexpr const char* SchemeListProvider = "pvdConList";

 private:
  // The elements of a zero-based argument array as texts; raises when it is not one or is short.
  static std::vector<std::string> TextItems(const Variant& value, size_t count, const char* what);
  // The packets of the two scheme providers.
  Variant SchemePacket();
  Variant SchemeListPacket();
  Variant Submit(const Variant& job, const std::string& source, const std::string& computerName,
                 const Variant& requestKey);
  // Raises EOleException unless the caller may act as `userId`.
  void CheckUser(const std::string& userId, const char* what) const;

  TCaller FCaller;
  std::function<void()> FJobStored;
  std::string SchemeCall(const char* what, const std::function<std::string()>& body);

  std::unique_ptr<TCompanyStorage> FStore;
  std::string FLastError;
  std::string FSchemeUser;
  std::string FSchemeProgram;
  std::string FSchemeName;  // empty: LoadTable named no scheme
};
