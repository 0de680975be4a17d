#pragma once
// Writes what a client and server installation needs so that the plug-in finds everything: the
// registry file (installation folders, the libraries of the in-process application server and of
// the queue manager), the client settings (OrvaneC.ini: language, application server), the server
// settings (OrvaneS.ini: language, company database), the language files and the program's server
// library in the server's package folder. The installation folder gets "client/" and "server/"
// below it; existing settings files, shipped language files and the library link there are
// replaced.
//
// The shipped data (MultiLanguage/<CHS|CHT|ENG>/*.Lng) and the libraries are found relative to the
// running program, so an installed tree works wherever it was moved: data in ../share/kwt-reports/
// and libraries in ../lib/ as seen from the program's bin/ folder.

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
    // The in-process application server's library. When no file of that path exists, the same
    // file name in the library folder of an installed tree is taken instead (the default names
    // the library beside the program, but an installed tree keeps programs and libraries apart).
    std::string ServerLibrary;
    // The library of the queue manager and the browser window (VizidEzudedaD.Class1,
    // InternetExplorer.Application); empty: libVizidEzudedaD.so beside the program or in the
    // installed library folder, when there is one.
    std::string QueueLibrary;
    // The program's server library (libZELR07S.so), linked into the server's package folder
    // S_PKG/ where the plug-in looks for it; empty: the one beside the program or in the installed
    // library folder, when there is one.
    std::string ProgramServerLibrary;
    // The shipped data whose MultiLanguage/ folder is copied into the client and server folders;
    // empty: the installed data folder of the running program, when there is one.
    std::string DataFolder;
  };

  // Raises std::runtime_error naming what could not be written or what is wrong with the options.
  static void Write(const Options& options);

  static std::string ClientFolder(const std::string& folder);
  static std::string ServerFolder(const std::string& folder);

  // The installed data folder and library folder beside the running program (ending in "/"), or
  // empty when the program does not run from an installed tree.
  static std::string InstalledDataFolder();
  static std::string InstalledLibraryFolder();
  // The library file to register: the given path when it exists, else the same name in the
  // installed library folder when that exists there, else the given path unchanged.
  static std::string ResolveLibrary(const std::string& library);
  // The library of that file name beside the running program or in the installed library folder;
  // empty when neither has it.
  static std::string FindLibrary(const std::string& fileName);

 private:
  // The parts of Write, for the installation folder `folder` (absolute, ending in "/").
  static void WriteSettings(const Options& options, const std::string& folder);
  static void PlaceShippedFiles(const Options& options, const std::string& folder);
  static void WriteRegistry(const Options& options, const std::string& folder);
};
