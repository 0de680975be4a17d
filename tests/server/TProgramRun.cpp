/*
 * Starts a program with posix_spawn, discarding its standard output and appending its standard
 * error to a log file, and tracks the child by pid until it is reaped. FLogStart holds the log's
 * size before the start, so WaitListening and Logged read only what this run appended when several
 * runs share a log. Reaped collects the exit status without blocking; Wait, Stop and Kill leave
 * FPid at -1 once the child is gone, making later calls and the destructor do nothing.
 */
#include "TProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The port number follows this text on the server's line.
const std::string ListeningMark = "listening on 127.0.0.1:";

std::streamoff FileSize(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // A missing log counts as size 0, so a log the child creates is read from its start.
  return ec ? 0 : static_cast<std::streamoff>(size);
}

}  // namespace

TProgramRun::TProgramRun(std::vector<std::string> args, std::string logPath)
    : FLogPath(std::move(logPath)), FLogStart(FileSize(FLogPath)) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // O_APPEND keeps runs that share a log from overwriting each other.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, FLogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // posix_spawn does not search PATH, so args[0] must be a path.
  int rc = posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    FPid = -1;
    throw std::runtime_error("cannot start " + args[0]);
  }
}

TProgramRun::~TProgramRun() { Kill(); }

int TProgramRun::Reaped() {
  int status = 0;
  if (FPid <= 0) return 0;
  if (waitpid(FPid, &status, WNOHANG) != FPid) return -1;
  FPid = -1;
  // A signal death maps to 128 plus the signal, e.g. SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int TProgramRun::WaitListening(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream log(FLogPath);
    log.seekg(FLogStart);
    for (std::string line; std::getline(log, line);) {
      size_t at = line.find(ListeningMark);
      // good() is false on a last line without its newline, which may still be half written; the
      // next poll rereads it once complete.
      if (at != std::string::npos && log.good()) return std::stoi(line.substr(at + ListeningMark.size()));
    }
    // The exit check comes after the log is read, so a line logged just before the child ends is
    // still found.
    int code = Reaped();
    if (code >= 0)
      throw std::runtime_error("the server ended with code " + std::to_string(code) + " before listening: " + Logged());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("the server is not listening after " + std::to_string(timeout.count()) + " ms");
}

std::string TProgramRun::Logged() const {
  std::ifstream log(FLogPath);
  log.seekg(FLogStart);
  std::stringstream text;
  text << log.rdbuf();
  return text.str();
}

void TProgramRun::Kill() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait returns promptly.
  waitpid(FPid, nullptr, 0);
  FPid = -1;
}

int TProgramRun::Stop(std::chrono::milliseconds timeout) {
  if (FPid <= 0) return 0;
  kill(FPid, SIGTERM);
  return Wait(timeout);
}

int TProgramRun::Wait(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    int code = Reaped();
    if (code >= 0) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Kill();
  return -1;
}
