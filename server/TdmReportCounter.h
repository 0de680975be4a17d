#pragma once
// The report object of the application server ("RuvariVodivovO.dmReportCounter"): accepts report
// jobs into the durable queue, answers a user's rights on a program and keeps the user's saved
// condition schemes. One object serves one client (its last error and its scheme list belong to
// that client); each object has its own connection to the company database.
//
// Every answer a caller expects as text is text: failures of Request / Request1 answer "ERROR"
// with the reason in ErrorDescript, the scheme calls answer the reason or an empty text.

#include <functional>
#include <memory>
#include <string>

#include "DispatchObject.h"

class TCompanyStore;

class TdmReportCounter : public DispatchObject {
 public:
  static constexpr const char* ProgId = "RuvariVodivovO.dmReportCounter";
  // The server's database kind as SQLType answers it.
  static constexpr int SqlTypeSqlite = 3;

  explicit TdmReportCounter(const std::string& databasePath);
  ~TdmReportCounter() override;

  // Failures of the database or of an argument reach the caller as automation errors.
  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override;

  Variant Request(const Variant& job);
  Variant Request1(const Variant& job, const Variant& computerName);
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

 private:
  Variant Submit(const Variant& job, const std::string& source, const std::string& computerName);
  std::string SchemeCall(const char* what, const std::function<std::string()>& body);

  std::unique_ptr<TCompanyStore> FStore;
  std::string FLastError;
  std::string FSchemeUser;
  std::string FSchemeProgram;
};
