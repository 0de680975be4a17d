#include "ServerCheck.h"

#include <asio/ip/address.hpp>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "TCompanyStorageOpener.h"

namespace {

using Log = std::function<void(const std::string&)>;

bool Report(const Log& log, const std::string& what, const std::string& problem) {
  log("check " + what + ": " + (problem.empty() ? "ok" : problem));
  return problem.empty();
}

// A file: SQLite's quick check. PostgreSQL: the connection, the layout (brought up to date when
// the store opens, refused when it is newer than this program), whether the database takes writes,
// and the job queue's own rules; the server has no quick check of its files.
std::string DatabaseProblem(const TServerCheckSettings& settings) {
  bool postgres = TCompanyStorageOpener::IsPostgres(settings.DatabasePath);
  if (!postgres && !std::filesystem::is_regular_file(settings.DatabasePath))
    return "no database file " + settings.DatabasePath;
  std::unique_ptr<TCompanyStorage> store = TCompanyStorageOpener::Open(settings.DatabasePath, false);
  if (auto problem = store->IntegrityProblem()) return (postgres ? "not usable: " : "damaged: ") + *problem;
  if (settings.RequireSessions && store->UsersWhoCanLogIn() == 0)
    return "no user has a password, so nobody can log in (set passwords with the seed command)";
  return {};
}

// WAL needs the folder of the database writable as well as the file.
std::string WritableProblem(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (access(path.c_str(), R_OK | W_OK) != 0) return path + " is not readable and writable";
  if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
  return {};
}

std::string ReportFolderProblem(const std::string& folder) {
  std::error_code error;
  std::filesystem::path path(folder);
  std::filesystem::path existing = path;
  while (!existing.empty() && !std::filesystem::exists(existing, error)) existing = existing.parent_path();
  if (existing.empty()) existing = ".";
  if (!std::filesystem::is_directory(existing, error)) return existing.string() + " is not a folder";
  if (access(existing.c_str(), W_OK) != 0) return existing.string() + " is not writable";
  return {};
}

std::string AddressProblem(const std::string& address) {
  asio::error_code error;
  asio::ip::make_address(address, error);
  return error ? "'" + address + "' is not an IP address" : std::string();
}

}  // namespace

bool CheckServerSettings(const TServerCheckSettings& settings, const Log& log) {
  bool ok = true;
  std::string database;
  try {
    database = DatabaseProblem(settings);
  } catch (const std::exception& error) {
    database = error.what();
  }
  ok = Report(log, "database", database) && ok;
  if (database.empty() && !TCompanyStorageOpener::IsPostgres(settings.DatabasePath))
    ok = Report(log, "database file and folder", WritableProblem(settings.DatabasePath)) && ok;
  ok = Report(log, "report folder " + settings.ReportFolder, ReportFolderProblem(settings.ReportFolder)) && ok;
  ok = Report(log, "listen address", AddressProblem(settings.ListenAddress)) && ok;
  ok = Report(log, "report site address", AddressProblem(settings.SiteAddress)) && ok;
  return ok;
}
