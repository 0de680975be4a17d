// The web report's address and the check that the report site answers before a browser opens it.

#include <asio.hpp>

#include <chrono>
#include <cstdio>

#include "TfrmBaseRpt.h"
#include "Text.h"

namespace {
// One limit covers the whole chain of resolve, connect, write and read, through run_for.
constexpr auto SiteTimeout = std::chrono::seconds(5);

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Each byte outside the unreserved set becomes %XX in upper-case hex, so a multibyte character is
// escaped byte by byte; "'N'" becomes "%27N%27".
std::string PercentEncoded(const std::string& value) {
  std::string encoded;
  for (unsigned char c : value) {
    if (Unreserved(c)) {
      encoded += static_cast<char>(c);
      continue;
    }
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    encoded += escape;
  }
  return encoded;
}

struct TSiteAddress {
  std::string Host;
  // These apply when the address names no port or path.
  std::string Port = "80";
  std::string Target = "/";
};

// An http address split into host, port and target; false for anything else.
bool SplitHttpAddress(const std::string& address, TSiteAddress& site) {
  constexpr std::string_view scheme = "http://";
  if (address.size() <= scheme.size() || !SameText(address.substr(0, scheme.size()), scheme)) return false;
  const std::string rest = address.substr(scheme.size());
  const size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  if (slash != std::string::npos) site.Target = rest.substr(slash);
  const size_t colon = authority.rfind(':');
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    site.Port = authority.substr(colon + 1);
    authority.erase(colon);
  }
  if (authority.size() > 2 && authority.front() == '[' && authority.back() == ']')
    authority = authority.substr(1, authority.size() - 2);
  site.Host = authority;
  return !site.Host.empty() && !site.Port.empty();
}
}  // namespace

std::string BuildWebReportAddress(const std::string& site,
                                  const std::vector<std::pair<std::string, std::string>>& query) {
  // Only the values are encoded; the site and the keys are appended exactly as given.
  std::string address = site + "/Server/ReportView.aspx";
  char separator = '?';
  for (const auto& [key, value] : query) {
    address += separator + key + "=" + PercentEncoded(value);
    separator = '&';
  }
  return address;
}

bool WebSiteAnswers(const std::string& address, std::string& reason) {
  // An https address counts as answering without any contact, and reason is left unchanged.
  if (address.size() >= 8 && SameText(address.substr(0, 8), "https://")) return true;
  TSiteAddress site;
  if (!SplitHttpAddress(address, site)) {
    reason = "Not an http address: " + address;
    return false;
  }
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  asio::ip::tcp::resolver resolver(context);
  const std::string request =
      "GET " + site.Target + " HTTP/1.0\r\nHost: " + site.Host + "\r\nConnection: close\r\n\r\n";
  // The read finishes once twelve bytes arrive, enough for a status line such as "HTTP/1.1 200".
  // The zero fill means a chain that never read anything cannot pass the test below.
  std::string answer(12, '\0');
  // Starting from timed_out, a chain that neither fails nor finishes within the limit reports a
  // timeout; each stage overwrites failure with its own error and stops the chain there.
  asio::error_code failure = asio::error::timed_out;
  resolver.async_resolve(site.Host, site.Port, [&](const asio::error_code& error, auto endpoints) {
    if (error) {
      failure = error;
      return;
    }
    asio::async_connect(socket, endpoints, [&](const asio::error_code& connectError, const auto&) {
      if (connectError) {
        failure = connectError;
        return;
      }
      asio::async_write(socket, asio::buffer(request), [&](const asio::error_code& writeError, size_t) {
        if (writeError) {
          failure = writeError;
          return;
        }
        asio::async_read(socket, asio::buffer(answer), [&](const asio::error_code& readError, size_t) {
          failure = readError;
        });
      });
    });
  });
  context.run_for(SiteTimeout);
  // Any status line will do: the site is there; what it thinks of the report is the browser's business.
  if (answer.compare(0, 5, "HTTP/") != 0) {
    reason = "The report site did not answer " + address + (failure ? ": " + failure.message() : std::string());
    return false;
  }
  return true;
}
