/*
 * Obtains a session token from the application server named in the client settings. OpenSession
 * reads the first server entry and skips the log-in for the in-process address. Otherwise it gets
 * a password through ReadPassword, trying a file, then an environment variable, then a hidden
 * terminal prompt. It then calls Open on the remote session object with the user, company and
 * password. Connecting and the call each use the same ten-second timeout.
 */
#include "THostLogin.h"

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "RemoteDispatch.h"
#include "TOrvaneIniC.h"
#include "WireChannel.h"
#include "WireCodec.h"

namespace {

constexpr std::chrono::seconds LoginTimeout{10};

std::string FirstLine(std::istream& in) {
  std::string line;
  std::getline(in, line);
  // A trailing carriage return from a file with CRLF line ends is dropped, so it does not become
  // part of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Reads one line from the terminal without showing it.
std::string PromptPassword(const std::string& user) {
  // Without a terminal no one can answer the prompt, so the error names the other sources instead.
  if (!isatty(STDIN_FILENO)) throw std::runtime_error("no password: give --password-file or --password-env");
  std::cerr << "password for " << user << ": " << std::flush;
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  // Only echo is cleared, so the read still ends at Enter, and the saved settings are put back
  // right after reading.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  std::string password = FirstLine(std::cin);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::cerr << std::endl;
  return password;
}

}  // namespace

std::string THostLogin::ReadPassword(const THostLoginOptions& options) {
  // A file wins over the environment variable, and only its first line counts.
  if (!options.PasswordFile.empty()) {
    std::ifstream in(options.PasswordFile);
    if (!in) throw std::runtime_error("cannot read the password file " + options.PasswordFile);
    return FirstLine(in);
  }
  if (!options.PasswordEnv.empty()) {
    const char* value = std::getenv(options.PasswordEnv.c_str());
    if (!value) throw std::runtime_error("the environment variable " + options.PasswordEnv + " is not set");
    return value;
  }
  return PromptPassword(options.User);
}

std::string THostLogin::OpenSession(const THostLoginOptions& options) {
  TOrvaneIniC settings;
  const Variant& servers = settings.ServerList();
  if (!servers.IsArray()) throw std::runtime_error("the client settings name no application server");
  // The server list is read as a two-dimensional array in column 0: the address is in row 0 and
  // the port in row 1.
  const std::string address = VarToStr(servers.At(0, 0));
  // Only this exact text marks the in-process server; any other spelling of the local machine
  // still goes through the log-in.
  if (address == "127.0.0.1") return {};
  const int port = servers.At(1, 0).ToInt();
  // The password is read only after the in-process case has returned, so that case never prompts.
  const std::string password = ReadPassword(options);
  auto channel = std::make_shared<WireChannel>();
  channel->Connect(address, port, LoginTimeout);
  RemoteDispatch sessions(channel, WireSessionObject, LoginTimeout);
  return sessions.Call("Open", {Variant(options.User), Variant(options.Company), Variant(password)}).ToString();
}
