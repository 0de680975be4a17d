/*
 * Finds the company database and the report folder from the server settings file, the environment
 * and the suite's registry key. CompanyDatabase reads the settings file. ReportFolder tries the
 * environment, then the key. ReportFolderFor falls back to a folder beside the database when
 * neither is configured.
 */
#include "TServerPaths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "FilePath.h"
#include "SettingsKey.h"
#include "TOrvaneIniS.h"
#include "Text.h"

namespace {

// A PostgreSQL connection string ("postgresql://…" or libpq's "key=value …") names no file.
bool IsConnectionString(const std::string& location) {
  // Both URL-style and key=value strings count, for example "host=db dbname=x".
  return location.find("://") != std::string::npos || location.find('=') != std::string::npos;
}

}  // namespace

std::string TServerPaths::CompanyDatabase() {
  TOrvaneIniS settings;
  // A non-empty error code means the settings could not be read.
  if (!settings.ErrorCode().empty()) throw std::runtime_error("Server settings unavailable (" + settings.ErrorCode() + ")");
  const Variant& db = settings.DBSettings();
  // Element (0, 4) of the database settings holds the name. A non-array gives an empty name, which
  // raises below.
  std::string name = db.IsArray() ? Trim(VarToStr(db.At(0, 4))) : std::string();
  if (name.empty()) throw std::runtime_error("The server settings name no company database ([DBE Setting] MainDBName)");
  // An absolute path or a connection string is returned as it is. Any other name is joined
  // directly to the server path.
  if (name.front() == '/' || IsConnectionString(name)) return name;
  return settings.ServerPath() + name;
}

std::string TServerPaths::ReportFolder() {
  const char* configured = std::getenv("KW_REPORT_FOLDER");
  // An empty variable counts as unset.
  if (configured && *configured) return IncludeTrailingSlash(configured);
  std::optional<RegistryKey> key = OpenSettingsKey();
  std::string server = key ? Trim(key->ReadString("ServerPath")) : std::string();
  if (server.empty()) return {};
  // The registry path is converted to POSIX form and given a trailing slash before "Reports/" is
  // added.
  return IncludeTrailingSlash(ToPosixPath(server)) + "Reports/";
}

std::string TServerPaths::ReportFolderFor(const std::string& databasePath) {
  std::string folder = ReportFolder();
  if (!folder.empty()) return folder;
  // A connection string is replaced by the relative name "database". absolute() then puts that
  // name, and so its parent, in the current folder.
  std::filesystem::path database = IsConnectionString(databasePath) ? "database" : databasePath;
  std::filesystem::path beside = std::filesystem::absolute(database).parent_path() / "Reports";
  return IncludeTrailingSlash(beside.string());
}
