/*
 * Tests alert logging: how alert file names are built from a module, a period letter and a date;
 * that messages are appended with a timestamp to a Log folder beside the program; which folders
 * are tried when that one cannot be written; and how exception reports are laid out for each kind
 * of error. Each test that writes a file reads it back through AlertLines or ReadFileText and
 * compares the lines. SettingsFixture supplies the install folder and registry text that exception
 * reports use. ScopedEnv and ScopedTempDir redirect environment variables and scratch folders for
 * the fallback cases.
 */
#include "AlertLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ios>
#include <system_error>

#include "AlertFiles.h"
#include "DateTime.h"
#include "EDBEngineError.h"
#include "SettingsFixture.h"
#include "SystemInfo.h"

namespace {

using List = std::vector<std::string>;

// Today's date as the YMD text in the daily exception-report file name, so the expected path
// matches the file the writer picks on the same day.
std::string Today() { return DateToYMDStr(Now()); }

TEST(AlertLogTest, FileNameByPeriodAndModule) {
  // The last millisecond of 2 January 2024, so a name that rounded the time into the next day
  // would show up: D gives 20240102, M gives 202401 and Y gives 2024.
  double day = EncodeDate(2024, 1, 2) + EncodeTime(23, 59, 59, 999);
  // An unknown or empty period letter falls back to the daily form. A module that already has an
  // extension gets no .log added. Each / in the module becomes _, so "../up/x" turns into
  // ".._up_x" and stays a single file name.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"KWDownLoadNewFileU", "D", "Alert_KWDownLoadNewFileU_20240102.log"},
      {"KWDownLoadNewFileU", "M", "Alert_KWDownLoadNewFileU_202401.log"},
      {"KWDownLoadNewFileU", "Y", "Alert_KWDownLoadNewFileU_2024.log"},
      {"KWDownLoadNewFileU", "X", "Alert_KWDownLoadNewFileU_20240102.log"},
      {"KWDownLoadNewFileU", "", "Alert_KWDownLoadNewFileU_20240102.log"},
      {"trace.txt", "D", "Alert_trace.txt_20240102"},
      {"../up/x", "D", "Alert_.._up_x_20240102"},
  };
  for (const auto& [module, period, expected] : cases) EXPECT_EQ(AlertFileName(module, period, day), expected);
}

TEST(AlertLogTest, ModuleAlertsAppendToTheProgramsLogFolder) {
  // The process id makes the module, and so the log file, distinct for each run of the test.
  std::string module = "KwAlertTest" + std::to_string(getpid());
  // No slash is inserted before Log/, so ProgramFolder's result must already end with a separator.
  std::string file = ProgramFolder() + "Log/" + AlertFileName(module, "D", Now());
  // The % must come through into the file literally.
  ASSERT_TRUE(WriteAlertLog(module, "first 100%", "D"));
  ASSERT_TRUE(WriteAlertLog(module, "second", "D"));
  std::string text = ReadFileText(file);
  // The file is removed before the checks, so a failed expectation does not leave it behind for
  // the next run.
  std::remove(file.c_str());
  // Each line is a bracketed YYYY/MM/DD HH:MM:SS:mmm timestamp, a space, the message and CRLF. The
  // second call appends to the file rather than replacing it.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] first 100%\r\n)"
                                                R"(\[[^\]]+\] second\r\n)")))
      << text;
}

TEST(AlertLogTest, UnwritableLogFolderFallsBackToTheStateFolder) {
  ScopedTempDir dir;
  // A plain file at base/Log means the Log folder cannot be created there, which forces the
  // fallback.
  dir.Write("base/Log", "a file where the folder should be");
  // With the primary folder blocked, the alert is expected under the state folder's kwt/Log/
  // subfolder.
  ScopedEnv state("XDG_STATE_HOME", dir.Path() + "state");
  ASSERT_TRUE(WriteAlertLogIn(dir.Path() + "base", "Mod", "kept", "Y"));
  EXPECT_EQ(AlertLines(dir.Path() + "state/kwt/Log/" + AlertFileName("Mod", "Y", Now())), List{"kept"});

  // Pointing the state folder at the same blocking file leaves nowhere writable, so the write
  // reports false.
  ScopedEnv blocked("XDG_STATE_HOME", dir.Path() + "base/Log");
  EXPECT_FALSE(WriteAlertLogIn(dir.Path() + "base", "Mod", "lost", "Y"));
}

TEST(AlertLogTest, ExceptionReportsByKindOfError) {
  std::runtime_error other("100% broken");
  EDBEngineError db("db", {{7, "first"}, {12, "second %d"}});
  EDBEngineError emptyDb("db", {});
  std::system_error os(std::error_code(2, std::generic_category()), "open");
  std::ios_base::failure io("read", std::error_code(5, std::generic_category()));
  struct Case {
    const std::exception* Error;
    const char* Proc;
    const char* Message;
    List Lines;
  };
  // The header is two equal runs of dashes. When Proc is not blank, " on ", Proc as given
  // (untrimmed, as " DoWork " shows) and a space go between them. A blank Message, even one made
  // only of spaces, adds no Programer Message line.
  const std::string dashes = "----------------------------------";
  // EDBEngineError lists each stored error with its code, numbered from 01, and with any % left
  // literal. std::system_error reports as EWin32Error and std::ios_base::failure as EInOutError,
  // each with its error code's value and its what() text. Any other exception gets an "Exception
  // is" line with its type and one message line. The count line gives the number of message lines,
  // which is 0 for a DB error that holds none.
  const Case cases[] = {
      {nullptr, "", "  ", {dashes + dashes}},
      {nullptr, " DoWork ", "", {dashes + " on  DoWork  " + dashes}},
      {&other,
       "P",
       "hint",
       {dashes + " on P " + dashes, "讯息信息:", "Exception is std::runtime_error", "Message 01: 100% broken",
        "ErrorMessage Count: 1", "Programer Message: hint"}},
      {&db,
       "",
       "",
       {dashes + dashes, "讯息信息:", "EDBEngineError Error 01: Code: 7, Message: first",
        "EDBEngineError Error 02: Code: 12, Message: second %d", "ErrorMessage Count: 2"}},
      {&emptyDb, "", "", {dashes + dashes, "讯息信息:", "ErrorMessage Count: 0"}},
      {&os, "", "", {dashes + dashes, "讯息信息:", "EWin32Error Error 01: Code: 2, Message: " + std::string(os.what()),
                     "ErrorMessage Count: 1"}},
      {&io, "", "", {dashes + dashes, "讯息信息:", "EInOutError Error 01: Code: 5, Message: " + std::string(io.what()),
                     "ErrorMessage Count: 1"}},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case gives every report an empty file, so the expected lines cover
    // the whole file.
    SettingsFixture fixture;
    WriteExceptionAlert(c.Error, c.Proc, c.Message);
    // Exception reports go to one fixed module name, in a daily file under the install folder's
    // Log.
    EXPECT_EQ(AlertLines(fixture.InstallFolder() + "Log/Alert_ZAZODOdaradide_" + Today() + ".log"), c.Lines);
  }
}

TEST(AlertLogTest, ExceptionReportFolderFallsBackToServerPathThenTemp) {
  SettingsFixture fixture;
  // An empty ClientPath sends the report to ServerPath, and the Log folder is created beneath it.
  fixture.WriteRegistry("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ClientPath\"=\"\"\n\"ServerPath\"=\"" +
                        fixture.Folder() + "srv\"\n");
  EXPECT_TRUE(AppendAlertLine("to server"));
  EXPECT_EQ(AlertLines(fixture.Folder() + "srv/Log/Alert_ZAZODOdaradide_" + Today() + ".log"), List{"to server"});

  // With no registry values at all, the folder taken from TMPDIR is used, again with Log/ beneath
  // it.
  fixture.WriteRegistry("");
  ScopedEnv tmp("TMPDIR", fixture.Folder());
  EXPECT_TRUE(AppendAlertLine("to temp"));
  EXPECT_EQ(AlertLines(fixture.Folder() + "Log/Alert_ZAZODOdaradide_" + Today() + ".log"), List{"to temp"});
}

}  // namespace
