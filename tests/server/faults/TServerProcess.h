#pragma once
// The application server daemon of the build on a loopback port of its own choosing (read from
// its "listening on" line, so no other program can take the port first), started the way a test needs it
// to fail: with a cap on the size of the files it writes (writes past it fail instead of killing
// the process, as on a full disk), or as an unprivileged user when the test runs as root, so that
// taking away write permissions holds for it. Killed when the object goes.

#include <string>
#include <sys/types.h>

class TServerProcess {
 public:
  struct TOptions {
    // Bytes a file written by the server may reach; 0: no cap.
    long FileSizeCap = 0;
    // Runs as an unprivileged user (only when this process is root; the folder is handed to it).
    bool Unprivileged = false;
  };

  // Starts `appserver` on the database and waits until it listens; its output goes to
  // `database` + ".log".
  TServerProcess(const std::string& database, TOptions options);
  ~TServerProcess();
  TServerProcess(const TServerProcess&) = delete;
  TServerProcess& operator=(const TServerProcess&) = delete;

  int Port() const { return FPort; }
  void Kill();

 private:
  pid_t FPid = -1;
  int FPort = 0;
};

// The user an unprivileged server runs as when the test runs as root.
constexpr uid_t UnprivilegedId = 65534;
