#include "TServerProcess.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "PluginFixture.h"

namespace {

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// In the child, before exec: only async-signal-safe calls.
void PrepareChild(const TServerProcess::TOptions& options) {
  if (options.FileSizeCap > 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{static_cast<rlim_t>(options.FileSizeCap), static_cast<rlim_t>(options.FileSizeCap)};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(126);
  }
  if (options.Unprivileged && geteuid() == 0 && (setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0))
    _exit(126);
}

}  // namespace

TServerProcess::TServerProcess(const std::string& database, int port, TOptions options) : FPort(port) {
  const std::string program = BuildFile("appserver");
  const std::string portText = std::to_string(port);
  FPid = fork();
  if (FPid == 0) {
    PrepareChild(options);
    execl(program.c_str(), "appserver", "-d", database.c_str(), "-a", "127.0.0.1", "-p", portText.c_str(),
          "--no-runner", "--http-port", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Accepts(port)) {
    int status = 0;
    if (waitpid(FPid, &status, WNOHANG) == FPid) {
      FPid = -1;
      throw std::runtime_error("appserver ended before it listened");
    }
    if (std::chrono::steady_clock::now() > deadline) {
      Kill();
      throw std::runtime_error("appserver does not listen");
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
