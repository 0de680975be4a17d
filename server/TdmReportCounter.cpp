/*
 * Serves the automation calls of the report object. The constructor maps each call name to a
 * member function, and Invoke turns most failures into automation errors named after the call.
 * Request and Request1 both go through Submit, which checks the job, its request key and the
 * caller before it stores the encoded job and, for Request alone, calls the stored-job hook.
 * GetPower and UpdateStatus1 check the caller before they read or write the company storage. A
 * caller whose Trusted flag is set passes every check.
 */
#include "TdmReportCounter.h"

#include <functional>

#include "DateTime.h"
#include "TCompanyStorageOpener.h"
#include "TJobArray.h"
#include "Text.h"
#include "Utf8Text.h"
#include "WireCodec.h"

namespace {

constexpr size_t MaxRequestKey = 64;

std::string Today() { return DateToYMDStr(Now()); }

// The request key of a submission: empty, or up to 64 printable ASCII characters.
std::string RequestKeyOf(const Variant& value) {
  // A blank key answers an empty text, so the job is stored without a key.
  const Variant& key = value.Deref();
  if (key.IsBlank()) return {};
  std::string text = VarToStr(key);
  if (text.size() > MaxRequestKey) throw EJobError("The request key is longer than 64 characters");
  // Spaces, control characters and every byte of a multi-byte UTF-8 character are refused, so "AB
  // 1" fails at the space.
  for (unsigned char c : text)
    if (c < 0x21 || c > 0x7E) throw EJobError("The request key holds a character other than printable ASCII");
  return text;
}

// A client that passes fewer arguments gets an empty variant, so Request with only the job carries
// no key.
Variant OptionalArg(std::span<Variant> args, size_t index) { return args.size() > index ? args[index] : Variant(); }

}  // namespace

TdmReportCounter::TdmReportCounter(const std::string& databaseLocation, TCaller caller)
    : FCaller(std::move(caller)), FStore(TCompanyStorageOpener::Open(databaseLocation, false)) {
  Method("Request", [this](std::span<Variant> args) { return Request(Arg(args, 0), OptionalArg(args, 1)); });
  Method("Request1", [this](std::span<Variant> args) {
    return Request1(Arg(args, 0), OptionalArg(args, 1), OptionalArg(args, 2));
  });
  Method("ErrorDescript", [this](std::span<Variant>) { return Variant(ErrorDescript()); });
  Method("SQLType", [this](std::span<Variant>) { return Variant(SQLType()); });
  Method("GetPower", [this](std::span<Variant> args) { return GetPower(Arg(args, 0)); });
  Method("UpdateStatus1", [this](std::span<Variant> args) {
    UpdateStatus1(Arg(args, 0), args.size() > 1 ? args[1] : Variant(), args.size() > 2 ? args[2] : Variant());
    return Variant();
  });
  Method("LoadTable", [this](std::span<Variant> args) {
    LoadTable(Arg(args, 0));
    return Variant();
  });
  Method("InsertConTable", [this](std::span<Variant> args) { return Variant(InsertConTable(Arg(args, 0))); });
  Method("DeleteConTable", [this](std::span<Variant> args) { return Variant(DeleteConTable(Arg(args, 0))); });
  Method("ChangeConName", [this](std::span<Variant> args) {
    return Variant(ChangeConName(Arg(args, 0), Arg(args, 1)));
  });
  Method("AS_GetRecords", [this](std::span<Variant> args) { return GetRecords(Arg(args, 0)); });
}

TdmReportCounter::~TdmReportCounter() = default;

Variant TdmReportCounter::Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) {
  try {
    // Automation errors pass through unchanged, so they are not prefixed twice. Other failures
    // become automation errors such as "GetPower: reason".
    return DispatchObject::Invoke(name, kind, args);
  } catch (const EOleException&) {
    throw;
  } catch (const std::exception& e) {
    throw EOleException(std::string(name) + ": " + e.what());
  }
}

Variant TdmReportCounter::Request(const Variant& job, const Variant& requestKey) {
  return Submit(job, "Request", {}, requestKey);
}

Variant TdmReportCounter::Request1(const Variant& job, const Variant& computerName, const Variant& requestKey) {
  return Submit(job, "Request1", VarToStr(computerName.Deref()), requestKey);
}

void TdmReportCounter::CheckUser(const std::string& userId, const char* what) const {
  // Only the user is compared here; callers that must also match the company check it themselves.
  if (FCaller.Trusted || userId == FCaller.UserId) return;
  throw EOleException(std::string(what) + " refused: user " + userId + " is not the session's user " + FCaller.UserId);
}

Variant TdmReportCounter::Submit(const Variant& job, const std::string& source, const std::string& computerName,
                                 const Variant& requestKey) {
  // Every failure is caught here, so Request answers "ERROR" with the reason kept for
  // ErrorDescript instead of raising an automation error.
  try {
    TJobArray shape(job);
    std::string key = RequestKeyOf(requestKey);
    if (!FCaller.Trusted && shape.UserId != FCaller.UserId)
      throw EJobError("The job's user " + shape.UserId + " is not the session's user " + FCaller.UserId);
    if (!FCaller.Trusted && shape.CompanyId != FCaller.CompanyId)
      throw EJobError("The job's company " + shape.CompanyId + " is not the session's company " + FCaller.CompanyId);
    TCompanyStorage::JobRecord record;
    record.Source = source;
    record.ProgramId = shape.ProgramId;
    record.CompanyId = shape.CompanyId;
    record.UserId = shape.UserId;
    record.DatabaseName = shape.DatabaseName;
    record.ProgramKind = shape.ProgramKind;
    record.RunMode = shape.RunMode;
    record.StartTime = shape.StartTime;
    record.Periodic = shape.Periodic;
    record.ComputerName = computerName;
    // A Request job is stored as "queued" and a Request1 job as "logged".
    record.Status = source == "Request" ? "queued" : "logged";
    record.CreatedAt = Now();
    record.JobData = WireCodec().EncodeValue(job);
    record.RequestKey = key;
    std::string jobId = FStore->AddJob(Today(), record);
    // A success clears the last reason, so ErrorDescript does not report an earlier failure.
    FLastError.clear();
    // Only a Request job calls the hook; a logged Request1 job does not.
    if (FJobStored && source == "Request") FJobStored();
    return Variant(jobId);
  } catch (const std::exception& e) {
    FLastError = e.what();
    return Variant("ERROR");
  }
}

Variant TdmReportCounter::GetPower(const Variant& params) {
  // The items are [company, user, program]; the program is upper-cased before the rights lookup.
  std::vector<std::string> items = TextItems(params, 3, "GetPower");
  const std::string& userId = items[1];
  std::string programId = UpperCase(items[2]);
  CheckUser(userId, "GetPower");
  // The company item may be either the session company's ID or that company's database name.
  if (!FCaller.Trusted && items[0] != FCaller.CompanyId && items[0] != FStore->CompanyDatabaseName(FCaller.CompanyId))
    throw EOleException("GetPower refused: " + items[0] + " is not the session's company " + FCaller.CompanyId);
  auto rights = FStore->Rights(userId, programId);
  // A user with no stored rights gets role "none" with every flag "N" and empty texts, so the
  // tokens become "none,N,N,NNNNNNNN,,".
  TCompanyStorage::RightsRecord r = rights ? *rights : TCompanyStorage::RightsRecord{userId, programId, "none", "N", "N",
                                                                                 "NNNNNNNN", "", "", "", "", "", {}};
  std::string tokens = r.Role + "," + r.CanRun + "," + r.CanExport + "," + r.Rights + "," + r.Department + "," + r.Remark;
  // Element 0 holds the count as text, followed by the limits themselves; two limits give bounds
  // 0..2 holding ["2", a, b], and none give ["0"].
  Variant limits = Variant::Array(0, static_cast<int>(r.Limits.size()));
  limits.Put(0, Variant(std::to_string(r.Limits.size())));
  for (size_t i = 0; i < r.Limits.size(); ++i) limits.Put(static_cast<int>(i + 1), Variant(r.Limits[i]));
  return Variant::ArrayOf({Variant(programId), Variant(tokens), Variant(r.Level2), Variant(r.Level3),
                           Variant(r.BaseLimited), limits});
}

void TdmReportCounter::UpdateStatus1(const Variant& jobId, const Variant& messageLog, const Variant& now) {
  std::string id = VarToStr(jobId.Deref());
  // A job that does not exist is refused like another user's job, and both the user and the
  // company must match.
  if (!FCaller.Trusted) {
    auto owner = FStore->JobOwner(id);
    if (!owner || owner->first != FCaller.UserId || owner->second != FCaller.CompanyId)
      throw EOleException("UpdateStatus1 refused: no job " + id + " of the session's user " + FCaller.UserId);
  }
  double when = Now();
  try {
    // A blank time stamp also falls back to the server's clock.
    if (!now.Deref().IsBlank()) when = now.Deref().ToDate();
  } catch (const EVariantError&) {
    // An unreadable time stamp is replaced by the server's own clock.
  }
  // A missing job is reported only through ErrorDescript; a successful update leaves the earlier
  // reason in place.
  if (!FStore->UpdateJobStatus(id, VarToStr(messageLog.Deref()), when)) FLastError = "No job " + id + " to update";
}

// The elements of a zero-based argument array as texts; raises when it is not one or is short.
std::vector<std::string> TdmReportCounter::TextItems(const Variant& value, size_t count, const char* what) {
  const Variant& array = value.Deref();
  // Extra elements are allowed and ignored. For a count of 3, bounds 0..2 or 0..5 pass, while
  // bounds 0..1 or 1..3 raise.
  if (!array.IsArray() || array.DimCount() != 1 || array.LowBound(1) != 0 || array.HighBound(1) + 1 < static_cast<int>(count))
    throw EOleException(std::string(what) + ": expected an array of " + std::to_string(count) + " elements from index 0");
  std::vector<std::string> items;
  for (size_t i = 0; i < count; ++i) items.push_back(VarToStr(array.At(static_cast<int>(i)).Deref()));
  return items;
}

