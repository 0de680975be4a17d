/*
 * Forks and execs the build's appserver on port 0 with its output in database + ".log", then polls
 * that log every 50 ms for the port it reports. Limits and the user switch are applied in the
 * child between fork and exec. Kill sends SIGKILL and reaps the child; the destructor calls it,
 * and FPid -1 makes further calls do nothing.
 */
#include "TServerProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <thread>

#include "PluginFixture.h"

namespace {

// The port of the server's "listening on" line in its log, or 0 while it has not written it.
int ListeningPort(const std::string& log) {
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch found;
  // Only the loopback address matches, and the first match wins.
  if (!std::regex_search(text, found, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) return 0;
  return std::stoi(found[1]);
}

// In the child, before exec: only async-signal-safe calls.
void PrepareChild(const TServerProcess::TOptions& options) {
  if (options.FileSizeCap > 0) {
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of killing the
    // server.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{static_cast<rlim_t>(options.FileSizeCap), static_cast<rlim_t>(options.FileSizeCap)};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(126);
  }
  // setgid must come first, because after setuid the process may no longer change its group. 126
  // marks a failed setup, apart from 127 for a failed exec.
  if (options.Unprivileged && geteuid() == 0 && (setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0))
    _exit(126);
}

}  // namespace

TServerProcess::TServerProcess(const std::string& database, TOptions options) {
  const std::string program = BuildFile("appserver");
  const std::string log = database + ".log";
  // O_CLOEXEC covers only this descriptor; the dup2 copies on 1 and 2 do not carry it, so they
  // survive exec.
  const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (output < 0) throw std::runtime_error("cannot write " + log);
  FPid = fork();
  if (FPid == 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    PrepareChild(options);
    execl(program.c_str(), "appserver", "-d", database.c_str(), "-a", "127.0.0.1", "-p", "0", "--no-runner",
          "--http-port", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((FPort = ListeningPort(log)) == 0) {
    int status = 0;
    // WNOHANG reaps a child that already ended; FPid -1 then keeps Kill from signalling a reaped
    // pid.
    if (waitpid(FPid, &status, WNOHANG) == FPid) {
      FPid = -1;
      throw std::runtime_error("appserver ended before it listened; see " + log);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // The destructor does not run for a constructor that throws, so the child is killed here.
      Kill();
      throw std::runtime_error("appserver does not listen; see " + log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TServerProcess::~TServerProcess() { Kill(); }

void TServerProcess::Kill() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  waitpid(FPid, nullptr, 0);
  FPid = -1;
}
