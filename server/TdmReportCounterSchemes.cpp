#include "TdmReportCounter.h"

#include "DateTime.h"
#include "TCompanyStorage.h"
#include "Text.h"
#include "Utf8Text.h"

namespace {

constexpr size_t MaxSchemeName = 20;
const char* const SchemeProvider = "pvdConSave";

std::string CheckSchemeName(const std::string& name) {
  if (Trim(name).empty()) return "The scheme name is empty";
  if (Utf8Length(name) > MaxSchemeName) return "The scheme name is longer than 20 characters";
  return {};
}


Variant Texts(const std::vector<std::string>& texts) {
  std::vector<Variant> items(texts.begin(), texts.end());
  return Variant::ArrayOf(std::move(items));
}


}  // namespace

void TdmReportCounter::LoadTable(const Variant& params) {
  std::vector<std::string> items = TextItems(params, 2, "LoadTable");
  CheckUser(items[0], "LoadTable");
  FSchemeUser = items[0];
  FSchemeProgram = UpperCase(items[1]);
}

std::string TdmReportCounter::SchemeCall(const char* what, const std::function<std::string()>& body) {
  try {
    std::string answer = body();
    if (!answer.empty()) FLastError = answer;
    return answer;
  } catch (const std::exception& e) {
    FLastError = std::string(what) + ": " + e.what();
    return FLastError;
  }
}

std::string TdmReportCounter::InsertConTable(const Variant& params) {
  return SchemeCall("InsertConTable", [&]() -> std::string {
    std::vector<std::string> items = TextItems(params, 7, "InsertConTable");
    CheckUser(items[1], "InsertConTable");
    std::string fault = CheckSchemeName(items[0]);
    if (!fault.empty()) return fault;
    if (Trim(items[1]).empty()) return "The scheme has no owner";
    if (Trim(items[3]).empty()) return "The scheme names no program";
    TCompanyStorage::SchemeRecord scheme{items[0], items[1], UpperCase(items[3]), items[4], items[5], items[2], {}};
    const Variant& array = params.Deref();
    if (array.HighBound(1) >= 7) scheme.DateRules = VarToStr(array.At(7).Deref());
    if (scheme.CreateDate.empty()) scheme.CreateDate = DateToYMDStr(Now());
    bool replace = false;
    try {
      replace = params.Deref().At(6).Deref().ToBool();
    } catch (const EVariantError&) {
      return "The replace flag is not a Boolean";
    }
    if (replace) {
      FStore->ReplaceScheme(scheme);
      return {};
    }
    if (FStore->SchemeExists(scheme.Creator, scheme.Programme, scheme.Name))
      return "A scheme named " + scheme.Name + " already exists";
    FStore->InsertScheme(scheme);
    return {};
  });
}

std::string TdmReportCounter::DeleteConTable(const Variant& params) {
  return SchemeCall("DeleteConTable", [&]() -> std::string {
    std::vector<std::string> items = TextItems(params, 3, "DeleteConTable");
    CheckUser(items[1], "DeleteConTable");
    if (!FStore->DeleteScheme(items[1], UpperCase(items[2]), items[0])) return "No scheme named " + items[0];
    return {};
  });
}

std::string TdmReportCounter::ChangeConName(const Variant& oldKey, const Variant& newKey) {
  return SchemeCall("ChangeConName", [&]() -> std::string {
    std::vector<std::string> from = TextItems(oldKey, 3, "ChangeConName");
    std::vector<std::string> to = TextItems(newKey, 3, "ChangeConName");
    CheckUser(from[1], "ChangeConName");
    if (from[1] != to[1] || !SameText(from[2], to[2])) return "A scheme keeps its owner and program when renamed";
    std::string fault = CheckSchemeName(to[0]);
    if (!fault.empty()) return fault;
    if (from[0] == to[0]) return {};
    std::string programme = UpperCase(from[2]);
    if (FStore->SchemeExists(from[1], programme, to[0])) return "A scheme named " + to[0] + " already exists";
    if (!FStore->RenameScheme(from[1], programme, from[0], to[0])) return "No scheme named " + from[0];
    return {};
  });
}

Variant TdmReportCounter::GetRecords(const Variant& providerName) {
  std::string provider = VarToStr(providerName.Deref());
  if (!SameText(provider, SchemeProvider)) throw EOleException("Unknown provider: " + provider);
  std::vector<TCompanyStorage::SchemeRecord> schemes;
  if (!FSchemeUser.empty()) schemes = FStore->Schemes(FSchemeUser, FSchemeProgram);
  Variant rows = Variant::Array(0, static_cast<int>(schemes.size()) - 1);
  for (size_t i = 0; i < schemes.size(); ++i) {
    const auto& s = schemes[i];
    rows.Put(static_cast<int>(i), Texts({s.Name, s.Creator, s.Programme, s.Fields, s.Values, s.CreateDate, s.DateRules}));
  }
  Variant fields =
      Texts({"NCONDITION", "CREATOR", "PROGRAMME", "SCONDITION", "VCONDITION", "CREATE_DATE", "DCONDITION"});
  return Variant::ArrayOf({fields, rows});
}
