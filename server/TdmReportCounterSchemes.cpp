/*
 * Keeps a user's saved condition schemes for the report object. LoadTable only records the user,
 * the upper-cased program and an optional name. GetRecords then reads the matching schemes through
 * the provider it names, so LoadTable has to come first; before that, both packets are empty.
 * InsertConTable, DeleteConTable and ChangeConName run through SchemeCall, which answers an empty
 * text on success and otherwise the reason, which it also keeps as the last error.
 */
#include "TdmReportCounter.h"

#include "DateTime.h"
#include "TCompanyStorage.h"
#include "Text.h"
#include "Utf8Text.h"

namespace {

constexpr size_t MaxSchemeName = 20;

std::string CheckSchemeName(const std::string& name) {
  if (Trim(name).empty()) return "The scheme name is empty";
  // The limit counts UTF-8 characters, not bytes.
  if (Utf8Length(name) > MaxSchemeName) return "The scheme name is longer than 20 characters";
  return {};
}

Variant Texts(std::vector<std::string> texts) {
  std::vector<Variant> items;
  items.reserve(texts.size());
  for (std::string& text : texts) items.emplace_back(std::move(text));
  return Variant::ArrayOf(std::move(items));
}

// A provider's data packet [field names, rows]; the rows are moved in, not copied (an initializer
// list would copy every row).
Variant Packet(Variant fields, Variant rows) {
  std::vector<Variant> parts;
  parts.reserve(2);
  parts.push_back(std::move(fields));
  parts.push_back(std::move(rows));
  return Variant::ArrayOf(std::move(parts));
}

}  // namespace

void TdmReportCounter::LoadTable(const Variant& params) {
  std::vector<std::string> items = TextItems(params, 2, "LoadTable");
  CheckUser(items[0], "LoadTable");
  const Variant& array = params.Deref();
  FSchemeUser = items[0];
  FSchemeProgram = UpperCase(items[1]);
  // When element 2 is absent the name is empty, and the scheme packet then holds all of the user's
  // schemes for the program.
  FSchemeName = array.HighBound(1) >= 2 ? VarToStr(array.At(2).Deref()) : std::string();
}

std::string TdmReportCounter::SchemeCall(const char* what, const std::function<std::string()>& body) {
  try {
    std::string answer = body();
    // An empty answer leaves the previous reason in ErrorDescript untouched.
    if (!answer.empty()) FLastError = answer;
    return answer;
  } catch (const std::exception& e) {
    FLastError = std::string(what) + ": " + e.what();
    return FLastError;
  }
}

std::string TdmReportCounter::InsertConTable(const Variant& params) {
  return SchemeCall("InsertConTable", [&]() -> std::string {
    // The items are [name, user, date, program, field list, value text, replace]; element 6 is
    // read again below as a Boolean.
    std::vector<std::string> items = TextItems(params, 7, "InsertConTable");
    CheckUser(items[1], "InsertConTable");
    std::string fault = CheckSchemeName(items[0]);
    if (!fault.empty()) return fault;
    if (Trim(items[1]).empty()) return "The scheme has no owner";
    if (Trim(items[3]).empty()) return "The scheme names no program";
    TCompanyStorage::SchemeRecord scheme{items[0], items[1], UpperCase(items[3]), items[4], items[5], items[2], {}};
    const Variant& array = params.Deref();
    if (array.HighBound(1) >= 7) scheme.DateRules = VarToStr(array.At(7).Deref());
    // A scheme given no creation date is dated today.
    if (scheme.CreateDate.empty()) scheme.CreateDate = DateToYMDStr(Now());
    bool replace = false;
    try {
      replace = params.Deref().At(6).Deref().ToBool();
    } catch (const EVariantError&) {
      return "The replace flag is not a Boolean";
    }
    // A replace stores the scheme without looking for an existing one; otherwise a duplicate name
    // is refused.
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
    // The program is upper-cased to match how InsertConTable stores it.
    if (!FStore->DeleteScheme(items[1], UpperCase(items[2]), items[0])) return "No scheme named " + items[0];
    return {};
  });
}

std::string TdmReportCounter::ChangeConName(const Variant& oldKey, const Variant& newKey) {
  return SchemeCall("ChangeConName", [&]() -> std::string {
    std::vector<std::string> from = TextItems(oldKey, 3, "ChangeConName");
    std::vector<std::string> to = TextItems(newKey, 3, "ChangeConName");
    CheckUser(from[1], "ChangeConName");
    // The owner must match exactly, while the program is compared regardless of case.
    if (from[1] != to[1] || !SameText(from[2], to[2])) return "A scheme keeps its owner and program when renamed";
    std::string fault = CheckSchemeName(to[0]);
    if (!fault.empty()) return fault;
    // Renaming a scheme to its own name succeeds without a store call; the comparison is
    // case-sensitive.
    if (from[0] == to[0]) return {};
    std::string programme = UpperCase(from[2]);
    // The new name is checked first, so a rename never lands on an existing scheme.
    if (FStore->SchemeExists(from[1], programme, to[0])) return "A scheme named " + to[0] + " already exists";
    if (!FStore->RenameScheme(from[1], programme, from[0], to[0])) return "No scheme named " + from[0];
    return {};
  });
}

Variant TdmReportCounter::GetRecords(const Variant& providerName) {
  const std::string provider = VarToStr(providerName.Deref());
  // Provider names are matched regardless of case, and an unknown name raises.
  if (SameText(provider, SchemeListProvider)) return SchemeListPacket();
  if (SameText(provider, SchemeProvider)) return SchemePacket();
  throw EOleException("Unknown provider: " + provider);
}

Variant TdmReportCounter::SchemePacket() {
  std::vector<TCompanyStorage::SchemeRecord> schemes;
  // With no LoadTable yet the user is empty, so no schemes are read.
  if (!FSchemeUser.empty() && FSchemeName.empty()) schemes = FStore->Schemes(FSchemeUser, FSchemeProgram);
  if (!FSchemeUser.empty() && !FSchemeName.empty()) {
    if (auto scheme = FStore->FindScheme(FSchemeUser, FSchemeProgram, FSchemeName)) schemes.push_back(std::move(*scheme));
  }
  // Zero schemes give bounds 0..-1, an empty row array.
  Variant rows = Variant::Array(0, static_cast<int>(schemes.size()) - 1);
  for (size_t i = 0; i < schemes.size(); ++i) {
    auto& s = schemes[i];
    rows.Put(static_cast<int>(i), Texts({std::move(s.Name), std::move(s.Creator), std::move(s.Programme),
                                         std::move(s.Fields), std::move(s.Values), std::move(s.CreateDate),
                                         std::move(s.DateRules)}));
  }
  return Packet(Texts({"NCONDITION", "CREATOR", "PROGRAMME", "SCONDITION", "VCONDITION", "CREATE_DATE", "DCONDITION"}),
                std::move(rows));
}

Variant TdmReportCounter::SchemeListPacket() {
  std::vector<TCompanyStorage::SchemeRecord> schemes;
  // The list ignores the scheme name that LoadTable recorded.
  if (!FSchemeUser.empty()) schemes = FStore->SchemeList(FSchemeUser, FSchemeProgram);
  Variant rows = Variant::Array(0, static_cast<int>(schemes.size()) - 1);
  for (size_t i = 0; i < schemes.size(); ++i) {
    auto& s = schemes[i];
    rows.Put(static_cast<int>(i),
             Texts({std::move(s.Name), std::move(s.Creator), std::move(s.Programme), std::move(s.CreateDate)}));
  }
  return Packet(Texts({"NCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE"}), std::move(rows));
}
