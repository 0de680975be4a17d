#pragma once
// One run of a program of ours (the daemon, the seed): started with its arguments, its standard
// error appended to a log file (several runs share one log), waited for, killed or stopped on
// demand, and killed at the end if still running.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class TProgramRun {
 public:
  TProgramRun(std::vector<std::string> args, std::string logPath);
  ~TProgramRun();
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  // The port of the "listening on" line this run logged; raises when none comes in time or the
  // process ended first.
  int WaitListening(std::chrono::milliseconds timeout);
  // The exit code once it ends by itself, or -1 when it has not ended in time (it is killed then).
  int Wait(std::chrono::milliseconds timeout);
  // What this run has logged so far.
  std::string Logged() const;
  // SIGKILL, then reaps the process.
  void Kill();
  // SIGTERM; the exit code, or -1 when it did not end in time (it is killed then).
  int Stop(std::chrono::milliseconds timeout);
  // The process's identifier while it runs.
  pid_t Pid() const { return FPid; }

 private:
  // The exit code once the process has ended, -1 while it runs.
  int Reaped();

  std::string FLogPath;
  std::streamoff FLogStart = 0;
  pid_t FPid = -1;
};
