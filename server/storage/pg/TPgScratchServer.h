#pragma once
// A PostgreSQL server of its own in a fresh temporary folder, for tests and benchmarks: initdb
// makes a cluster there, the server listens only on a Unix socket in that folder (no TCP), and
// everything is stopped and removed when the object goes. The programs come from
// $KW_PG_BIN, else /usr/lib/postgresql/15/bin.
//
// initdb and the server refuse to run as root. Started by root, they run as the user `nobody`
// (the folder is handed to that user; the process drops to it between fork and exec), so the
// tests also work in containers that run everything as root. The server is told to quit when the
// thread that started it ends, so a crashed test leaves no server behind.

#include <string>
#include <sys/types.h>

class TPgScratchServer {
 public:
  struct Options {
    // Off: no disk flushes (fast tests). On: every commit is flushed, as in production.
    bool Durable = false;
    int MaxConnections = 200;
  };

  TPgScratchServer();  // not durable
  explicit TPgScratchServer(const Options& options);
  ~TPgScratchServer();
  TPgScratchServer(const TPgScratchServer&) = delete;
  TPgScratchServer& operator=(const TPgScratchServer&) = delete;

  // libpq's connection string of a database of this server (made by CreateDatabase, or the
  // "postgres" database that always exists).
  std::string Conninfo(const std::string& database = "postgres") const;
  // Makes an empty database and answers its connection string. With an ICU locale ("en-US") the
  // database sorts and compares texts by that language's rules instead of by bytes.
  std::string CreateDatabase(const std::string& name, const std::string& icuLocale = "");
  const std::string& Folder() const { return FFolder; }

 private:
  void Start(const Options& options);
  void Stop();

  std::string FFolder;
  std::string FBin;
  uid_t FUser = 0;
  gid_t FGroup = 0;
  pid_t FServer = -1;
};
