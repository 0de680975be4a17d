/*
 * Talks to the portal for the recipients dialog. PortalRequest builds the XML request from a
 * TPortalQuery, escaping the user and company and mapping the code page to a locale.
 * GetPortalUsers sends the request and reports failures on the dialog. ChoosePortalUser shows the
 * returned users in a picker. An empty string from GetPortalUsers means there is no usable answer,
 * so callers stop there.
 */
#include "PortalUser.h"

#include "ScopeEnd.h"
#include "TKWForm.h"
#include "TPortalAnswer.h"
#include "TfrmPortalUser.h"
#include "WebService.h"

namespace {

constexpr const char* ErrorHead = "Call portal webservice error! ";
constexpr const char* LineBreak = "\n\r";

// Escapes the four characters that could close or open markup inside a double-quoted attribute, so
// a user ID of a&b becomes a&amp;b. Apostrophes pass through unchanged because the request quotes
// its attributes with double quotes.
std::string EscapedAttribute(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string PortalLocale(const std::string& systemCodePage) {
  if (systemCodePage == "936") return "zh_CN";
  if (systemCodePage == "950") return "zh_TW";
  return "ch_US";
}

std::string PortalRequest(const TPortalQuery& query) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"") +
         EscapedAttribute(query.UserID) + "\" password=\"\"/> " +
         "    <Connection application=\"NOREL\" source=\"\"/> " + "    <Organization name=\"" +
         EscapedAttribute(query.CompanyID) + "\"/> " + "    <Locale language=\"" +
         PortalLocale(query.SystemCodePage) + "\"/> " + "  </Access> " + "  <RequestContent/> " + "</Request>";
}

std::string GetPortalUsers(TKWForm& dialog, const TPortalQuery& query) {
  if (query.Address.empty()) return {};
  std::string answer;
  try {
    answer = CallWebService(query.Address, "PORTAL.getAllUser", PortalRequest(query), query.TimeoutSeconds);
  } catch (const std::exception& error) {
    dialog.ShowMessageBox(ErrorHead + std::string(error.what()) + LineBreak + "Result:" + answer, mtError,
                          SetOf(mbOK));
    return {};
  }
  // A call that returns nothing is treated as no users and shows no message; only a failure status
  // that can be parsed is reported.
  if (answer.empty()) return {};
  std::string description;
  if (!TPortalAnswer::Succeeded(answer, description)) {
    dialog.ShowMessageBox(ErrorHead + std::string(LineBreak) + description, mtError, SetOf(mbOK));
    return {};
  }
  return answer;
}

bool ChoosePortalUser(TKWForm* dialog, const Variant& users, Variant& choice) {
  choice = Variant("");
  auto* picker = CreateObject<TfrmPortalUser>(dialog);
  ScopeEnd freePicker([picker] { picker->Free(); });
  picker->ListUsers(users);
  const bool confirmed = picker->ShowModal() == mrOk;
  Variant chosen = picker->Choice();
  // On cancel, or when no user is listed, the function returns false and choice keeps the empty
  // string set at the start, even though a row was read just before.
  if (!confirmed || !picker->HasUsers()) return false;
  choice = chosen;
  return true;
}
