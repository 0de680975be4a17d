#pragma once
// Who is calling the report object. A trusted caller (the in-process server, or a loopback
// client of a server that trusts loopback) acts as whoever its arguments name; a caller of a
// session acts only as the session's user in the session's company.

#include <string>

struct TCaller {
  bool Trusted = true;
  std::string UserId;
  std::string CompanyId;

  static TCaller OfSession(std::string userId, std::string companyId) {
    return TCaller{false, std::move(userId), std::move(companyId)};
  }
  bool operator==(const TCaller&) const = default;
};
