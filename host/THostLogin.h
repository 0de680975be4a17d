#pragma once
// The host's log-in to the application server its client settings name. A daemon serves only
// calls of a session, so the host opens one with the user's password and hands the token to the
// plug-in through its host object (member SessionToken). The in-process server (address exactly
// "127.0.0.1") needs no session.

#include <string>

struct THostLoginOptions {
  std::string User;
  std::string Company;
  std::string PasswordFile;  // the password is the file's first line
  std::string PasswordEnv;   // or the value of this environment variable
};

class THostLogin {
 public:
  // The password from the file, the environment variable, or else a prompt on the terminal
  // with echo off. Raises when none gives one.
  static std::string ReadPassword(const THostLoginOptions& options);
  // The session token for the first application server of the client settings; empty for the
  // in-process server. Raises with the server's reason when the log-in is refused.
  static std::string OpenSession(const THostLoginOptions& options);
};
