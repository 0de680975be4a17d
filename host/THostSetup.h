#pragma once
// Writes what a client and server installation needs so that the plug-in finds everything: the
// registry file (installation folders and the in-process application server's library), the
// client settings (OrvaneC.ini: language, application server) and the server settings
// (OrvaneS.ini: language, company database). The installation folder gets "client/" and
// "server/" below it; existing settings files there are replaced.

#include <string>

class THostSetup {
 public:
  struct Options {
    std::string Folder;          // installation folder
    std::string Database;        // company database file
    std::string Language = "936";  // 936 simplified Chinese, 950 traditional Chinese, 437 English
    std::string ServerAddress = "127.0.0.1";  // exactly 127.0.0.1: the server runs in the plug-in's process
    int ServerPort = 211;
    std::string RegistryFile;    // the registry file to write
    std::string ServerLibrary;   // the in-process application server's library
  };

  // Raises std::runtime_error naming what could not be written or what is wrong with the options.
  static void Write(const Options& options);

  static std::string ClientFolder(const std::string& folder);
  static std::string ServerFolder(const std::string& folder);
};
