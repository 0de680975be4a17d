#pragma once
// Facts about the system and the running process.

#include <string>

// The system's code page, which names the language of the interface: $KW_SYSTEM_CODEPAGE when set
// to a number, else from the process locale ($LC_ALL, $LC_CTYPE, $LANG): zh_CN and zh_SG give
// 936, zh_TW and zh_HK 950, anything else 437 (English).
int SystemCodePage();
// The code page of the bytes the suite writes as ANSI text (scrambled passwords, settings): the
// system code page, except that an English installation (437) writes windows-1252, not DOS bytes.
int AnsiCodePage();
// The name of the user running the process; empty when it cannot be found.
std::string CurrentUserName();
// The computer's host name; empty when it cannot be found.
std::string LocalComputerName();
// The folder for temporary files ($TMPDIR, else /tmp), symbolic links resolved, ending in "/".
std::string TempFolder();
// The folder of the running program's executable, ending in "/".
std::string ProgramFolder();
// The file of the loaded module (program or shared library) that holds the address; empty when
// no module holds it.
std::string ModuleFileName(const void* address);
// The folder of the module that this code is linked into (the plug-in, a server library or a
// program), ending in "/".
std::string ThisModuleFolder();
// The user's folder for state files of this suite: $XDG_STATE_HOME/kwt/, else
// ~/.local/state/kwt/.
std::string UserStateFolder();
// The kernel's version as "major.minor.build" (e.g. "6.1.0").
std::string OSVersionText();
