/*
 * Exercises platform helpers mostly through environment variables set with ScopedEnv. The tests
 * cover the code page taken from an override or the locale, user and folder names, library file
 * candidates and loading, and opening a target through an opener found on PATH. ScopedEnv restores
 * each variable when its scope ends, so each loop case and block sees only its own settings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "DynamicLibrary.h"
#include "FilePath.h"
#include "Shell.h"
#include "SystemInfo.h"
#include "TestFolders.h"

namespace {

TEST(SystemCodePageTest, FromOverrideOrLocale) {
  struct Case {
    const char* Override;
    const char* Locale;
    int Expected;
    int Ansi;  // an English installation writes its ANSI texts in windows-1252
  };
  const Case cases[] = {
      {nullptr, "zh_CN.UTF-8", 936, 936},   {nullptr, "zh_SG", 936, 936},       {nullptr, "zh_TW.UTF-8", 950, 950},
      {nullptr, "zh_HK.Big5", 950, 950},    {nullptr, "en_US.UTF-8", 437, 1252}, {nullptr, "C", 437, 1252},
      {nullptr, "fr_FR.UTF-8", 437, 1252},  {"1252", "zh_CN.UTF-8", 1252, 1252}, {"950", "en_US.UTF-8", 950, 950},
      {"bogus", "zh_TW", 950, 950},         {"437", "zh_CN.UTF-8", 437, 1252},
  };
  // Clearing LC_CTYPE and LANG leaves only LC_ALL and the override to decide. For example, "bogus"
  // is not a number, so the zh_TW locale decides and gives 950.
  ScopedEnv lcType("LC_CTYPE", nullptr);
  ScopedEnv lang("LANG", nullptr);
  for (const Case& c : cases) {
    ScopedEnv forced("KW_SYSTEM_CODEPAGE", c.Override);
    ScopedEnv locale("LC_ALL", c.Locale);
    EXPECT_EQ(SystemCodePage(), c.Expected) << (c.Override ? c.Override : "-") << " " << c.Locale;
    // AnsiCodePage gives 1252 wherever the system code page is 437, whether the 437 came from the
    // override or from the locale.
    EXPECT_EQ(AnsiCodePage(), c.Ansi) << (c.Override ? c.Override : "-") << " " << c.Locale;
  }
}

TEST(SystemInfoTest, FoldersAndNames) {
  EXPECT_FALSE(CurrentUserName().empty());
  EXPECT_FALSE(LocalComputerName().empty());
  EXPECT_TRUE(DirectoryExists(ProgramFolder()));
  EXPECT_TRUE(ProgramFolder().ends_with("/"));
  EXPECT_EQ(ThisModuleFolder(), ProgramFolder());  // linked statically into the test program
  EXPECT_TRUE(OSVersionText().find('.') != std::string::npos);
  {
    ScopedTempDir dir;
    ScopedEnv tmp("TMPDIR", dir.Path());
    EXPECT_EQ(TempFolder(), dir.Path());
  }
  // A TMPDIR that does not exist is passed over in favour of /tmp/.
  ScopedEnv tmp("TMPDIR", "/nonexistent-folder");
  EXPECT_EQ(TempFolder(), "/tmp/");
  {
    ScopedEnv state("XDG_STATE_HOME", "/var/state");
    EXPECT_EQ(UserStateFolder(), "/var/state/kwt/");
  }
  // With XDG_STATE_HOME unset, the state folder falls back to HOME plus .local/state.
  ScopedEnv home("HOME", "/home/u");
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(UserStateFolder(), "/home/u/.local/state/kwt/");
}

TEST(DynamicLibraryTest, CandidateFiles) {
  using List = std::vector<std::string>;
  // A bare name is tried first in the given folder and then by bare file name, each time with a
  // lib prefix first and .so in place of .dll. A name that has a folder keeps that folder, with
  // its backslashes turned into slashes. A name already ending in .so is kept whole.
  EXPECT_EQ(DynamicLibrary::Candidates("Ravedadivi.dll", "/p/"),
            (List{"/p/libRavedadivi.so", "/p/Ravedadivi.so", "libRavedadivi.so", "Ravedadivi.so"}));
  EXPECT_EQ(DynamicLibrary::Candidates("C:\\Inst\\S_PKG\\ZELR07S.DLL", "/p/"),
            (List{"C:/Inst/S_PKG/libZELR07S.so", "C:/Inst/S_PKG/ZELR07S.so"}));
  EXPECT_EQ(DynamicLibrary::Candidates("libz.so.1", "/p/"), (List{"/p/libz.so.1", "libz.so.1"}));
}

TEST(DynamicLibraryTest, LoadsBySuiteNameFromOwnFolderAndBindsExports) {
  DynamicLibrary library("KwTestLib.dll");
  // The library is found in the test program's own folder as libKwTestLib.so, which exports Answer
  // from TestLibrary.c.
  EXPECT_EQ(library.FileName(), ThisModuleFolder() + "libKwTestLib.so");
  auto* answer = library.Function<int()>("Answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(library.Symbol("Missing"), nullptr);

  // The moved-to object still resolves exports.
  DynamicLibrary moved(std::move(library));
  EXPECT_EQ(moved.Function<int()>("Answer")(), 42);
}

TEST(DynamicLibraryTest, MissingLibraryRaisesWithItsName) {
  try {
    DynamicLibrary library("NoSuchKwLibrary.dll");
    FAIL() << "loaded";
  } catch (const EDynamicLibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchKwLibrary.dll"), std::string::npos);
  }
}

TEST(ShellTest, OpenHandsTheTargetToTheOpenerAsOneArgument) {
  ScopedTempDir dir;
  std::string opener = dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + dir.Path() + "out.txt\"\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ScopedEnv path("PATH", dir.Path() + "bin");
  std::string target = "http://host/a b;rm -rf x";
  ASSERT_TRUE(RunShellVerb("OPEN", target));
  std::string out;
  // The opener may run after RunShellVerb returns, so the file is polled every 20 ms for up to 4
  // seconds.
  for (int i = 0; i < 200 && out.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    out = ReadFileText(dir.Path() + "out.txt");
  }
  EXPECT_EQ(out, "1|" + target);
  // "OPEN" in capitals works above, and the properties verb gives false.
  EXPECT_FALSE(RunShellVerb("properties", "/etc/hosts"));
}

TEST(ShellTest, OpenFailsWithoutAnOpener) {
  ScopedTempDir dir;
  // This PATH holds no opener at all.
  ScopedEnv path("PATH", dir.Path());
  EXPECT_FALSE(RunShellVerb("open", "/etc/hosts"));
}

}  // namespace
