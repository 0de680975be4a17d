#pragma once
// Where the server side of the suite keeps its files: the company database the server settings
// name, and the report folder that the job runner writes to and the queue manager opens from.

#include <string>

class TServerPaths {
 public:
  // OrvaneS.ini, [DBE Setting] MainDBName; a relative name lies in the server folder, a PostgreSQL
  // connection string is answered as it is. Raises
  // std::runtime_error when the settings are missing or name no database.
  static std::string CompanyDatabase();
  // $KW_REPORT_FOLDER when set, else the "Reports" folder below the server's installation folder
  // (ServerPath of the suite's registry key); ends in "/". Empty when neither is configured.
  static std::string ReportFolder();
  // The report folder, or when none is configured "Reports/" beside the database file (of the
  // current folder for a PostgreSQL database).
  static std::string ReportFolderFor(const std::string& databasePath);
};
