#pragma once
// The portal's users: the request to the portal's web service (method "PORTAL.getAllUser") and
// the picker in which the user chooses one of the users it answers (see TPortalAnswer).

#include <string>

#include "Variant.h"

class TKWForm;

// Who asks the portal, and where.
struct TPortalQuery {
  std::string Address;  // the portal's web-service address; empty when there is none
  std::string UserID;
  std::string CompanyID;
  std::string SystemCodePage;  // "936", "950" or "437"
  int TimeoutSeconds = 0;      // the web-service library's own limit when 0
};

// "zh_CN" for 936, "zh_TW" for 950, "ch_US" for anything else.
std::string PortalLocale(const std::string& systemCodePage);

// The request text. The user and company are escaped for an attribute value, so that a quote
// or an ampersand in them cannot change the request's structure.
std::string PortalRequest(const TPortalQuery& query);

// The answer of the portal when it reports success (its first Status element with a code has
// code "0"); otherwise empty, after showing the failure on `dialog`: the call's error and what
// was answered, or the Status element's Description. Empty without a message when there is no
// address or the answer is empty.
std::string GetPortalUsers(TKWForm& dialog, const TPortalQuery& query);

// Shows the picker owned by `dialog` with the users; true with the chosen [code, name] when the
// user confirmed with a user listed, otherwise false with `choice` an empty string.
bool ChoosePortalUser(TKWForm* dialog, const Variant& users, Variant& choice);
