/*
 * Tests how a local program file is brought up to date from an application server.
 * ReadFileDescription turns the server's text, in tag or Name = 'value' notation, into a modify
 * stamp and a server folder. DownLoadNames derives the archive's server name, its local zip and
 * the target folder, and DownLoadNewFile puts both to work. The fixture supplies a loopback HTTP
 * server, a registry file with the switch and a temporary folder through environment variables.
 * Tests read the outcome from the local file, the request count and the alert lines written after
 * MarkAlerts.
 */
#include "KWDownLoadNewFile.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <atomic>
#include <filesystem>

#include "AlertFiles.h"
#include "AlertLog.h"
#include "DateTime.h"
#include "LoopbackHttpServer.h"
#include "SystemInfo.h"
#include "TestFolders.h"
#include "UtilDialogs.h"
#include "ZipArchiveBuilder.h"

namespace {

namespace fs = std::filesystem;

TEST(KWDownLoadNewFileTest, DescriptionInBothNotations) {
  // Each row is description, expected stamp and expected folder. The folder keeps its closing
  // separator, "C:abcS.DLL" yields the drive "C:", a bare name yields no folder, one text may mix
  // both notations, and an unclosed <Modify> still yields what follows it.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"<Path>\\\\srv\\pkg\\abcS.DLL</Path><Modify>2009-06-07 10:00</Modify>", "2009-06-07 10:00", "\\\\srv\\pkg\\"},
      {"Path = '\\\\srv\\pkg\\abcS.DLL' Modify = '2009-06-07 10:00'", "2009-06-07 10:00", "\\\\srv\\pkg\\"},
      {"<Path>http://srv:8080/pkg/abcS.so</Path>Modify = '1'", "1", "http://srv:8080/pkg/"},
      {"<Path>C:abcS.DLL</Path>", "", "C:"},
      {"<Path>abcS.DLL</Path><Modify>x", "x", ""},
      {"nothing", "", ""},
  };
  for (const auto& [text, modify, folder] : cases) {
    TFileDescription file = ReadFileDescription(text);
    EXPECT_EQ(file.Modify, modify) << text;
    EXPECT_EQ(file.ServerFolder, folder) << text;
  }
}

TEST(KWDownLoadNewFileTest, NamesOfOneUpdate) {
  // The folder is trimmed and given a backslash, and the whole server name is lower-cased with
  // ".zip" added, so "Pkg" below becomes "pkg". The local zip keeps the file's case and gets a "/"
  // after "/tmp/t". The target is the local path up to its last separator, backslash or slash.
  TDownLoadNames names = DownLoadNames(" \\\\srv\\pkg ", "C:\\Inst\\S_PKG\\abcS.DLL", "/tmp/t");
  EXPECT_EQ(names.ServerFile, "\\\\srv\\pkg\\abcs.dll.zip");
  EXPECT_EQ(names.LocalZip, "/tmp/t/abcS.DLL.zip");
  EXPECT_EQ(names.TargetFolder, "C:\\Inst\\S_PKG\\");
  names = DownLoadNames("http://h/Pkg/", "/opt/kwt/S_PKG/libZELR07S.so", "/tmp/");
  EXPECT_EQ(names.ServerFile, "http://h/pkg/libzelr07s.so.zip");
  EXPECT_EQ(names.LocalZip, "/tmp/libZELR07S.so.zip");
  EXPECT_EQ(names.TargetFolder, "/opt/kwt/S_PKG/");
}

// An installation with a program file older than the server's, a registry file with the
// switch, and a loopback server holding archives of the file.
class DownLoadNewFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler runs on the server thread and reads FArchive only when a request comes, so a
    // test may swap FArchive after SetUp. The route must be added before Start.
    FHttp.Server().Get("/pkg/abcs.so.zip", [this](const httplib::Request&, httplib::Response& response) {
      ++FRequests;
      response.set_content(FArchive, "application/zip");
    });
    FHttp.Start();
    FLocal = FDir.Write("inst/S_PKG/abcS.so", "old");
    // Both access and modification times are set back, so the local file is older than the stamp
    // that Description gives.
    timeval times[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
    utimes(FLocal.c_str(), times);
    FArchive = BuildZip({{"abcS.so", "new"}});
    // The spaces around the 1 are deliberate: this value still lets the download go ahead.
    SwitchTo("\"GoAhead\"=\" 1 \"");
    // Only alert lines written from here on count for a test.
    MarkAlerts();
  }
  // Drops any handler a test set, since such a handler may capture that test's locals by
  // reference.
  void TearDown() override { SetAbortRetryHandler({}); }

  void SwitchTo(const std::string& values) const {
    FDir.Write("registry.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\TARN\\Vossmere]\n" + values + "\n");
  }
  std::string Description(const std::string& path = "/pkg/abcS.so") const {
    return "<Path>" + FHttp.Url(path) + "</Path><Modify>2020-01-01 00:00</Modify>";
  }
  static std::string AlertFile() {
    return ProgramFolder() + "Log/" + AlertFileName("KWDownLoadNewFileU", "D", Now());
  }
  // The alert lines written since the mark that hold the text. The alert file is shared with
  // other test programs running at the same time, so lines are picked by what they say.
  std::vector<std::string> Alerts(const std::string& text) const {
    std::vector<std::string> lines;
    if (!fs::exists(AlertFile())) return lines;
    std::vector<std::string> all = AlertLines(AlertFile());
    // std::min keeps the scan empty if the file now has fewer lines than the mark.
    for (size_t i = std::min(FAlertMark, all.size()); i < all.size(); ++i)
      if (all[i].find(text) != std::string::npos) lines.push_back(all[i]);
    return lines;
  }
  void MarkAlerts() { FAlertMark = fs::exists(AlertFile()) ? AlertLines(AlertFile()).size() : 0; }

  TLoopbackHttpServer FHttp;
  ScopedTempDir FDir;
  ScopedTempDir FTemp;
  // FTemp and FDir are declared before these two, so their paths exist when the variables are set.
  // With TMPDIR pointing at FTemp, the download's local zip lands there.
  ScopedEnv FTempEnv{"TMPDIR", FTemp.Path()};
  ScopedEnv FRegistry{"KW_REGISTRY_FILE", FDir.Path() + "registry.reg"};
  std::string FLocal;
  std::string FArchive;
  std::atomic<int> FRequests{0};
  size_t FAlertMark = 0;
};

TEST_F(DownLoadNewFileTest, NewerServerFileReplacesTheLocalOne) {
  std::string error = "stale";
  ASSERT_TRUE(DownLoadNewFile(Description(), FLocal, true, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadFileText(FLocal), "new");
  EXPECT_EQ(FRequests, 1);
  // Now current: nothing more is fetched.
  ASSERT_TRUE(DownLoadNewFile(Description(), FLocal, true, error));
  EXPECT_EQ(FRequests, 1);
  EXPECT_TRUE(Alerts(FLocal).empty());
}

TEST_F(DownLoadNewFileTest, SwitchOffOrMissingDoesNothing) {
  const std::string noSwitch = "Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH";
  // A zero, an empty value, another name or no values at all: the key exists but the switch is
  // off, so nothing is fetched and no missing-key alert is written.
  for (const char* values : {"\"GoAhead\"=\"0\"", "\"GoAhead\"=\"\"", "\"Other\"=\"1\"", ""}) {
    SwitchTo(values);
    std::string error;
    EXPECT_TRUE(DownLoadNewFile(Description(), FLocal, true, error)) << values;
    EXPECT_TRUE(Alerts(noSwitch).empty());
    EXPECT_TRUE(Alerts(FLocal).empty());
  }
  // A registry file with only the header and no key writes the missing-key alert exactly once, and
  // the call still returns true.
  FDir.Write("registry.reg", "REGEDIT4\n");
  std::string error;
  EXPECT_TRUE(DownLoadNewFile(Description(), FLocal, true, error));
  EXPECT_EQ(Alerts(noSwitch), std::vector<std::string>{noSwitch});
  EXPECT_EQ(ReadFileText(FLocal), "old");
  EXPECT_EQ(FRequests, 0);
}

TEST_F(DownLoadNewFileTest, FailuresGiveTheirTextAndAnAlert) {
  // An archive whose entry climbs one folder up; the route serves it from here on.
  FArchive = BuildZip({{"../abcS.so", "escaped"}});
  std::string hostile = "Unzip new file[" + FLocal + "] failed. The archive entry ../abcS.so leads out of the folder";
  struct TCase {
    std::string Description;
    std::string Local;
    std::string Error;
  } cases[] = {
      {Description("/none/abcS.so"), FLocal,
       "DownLoad new file[" + FLocal + "] failed. The server answered HTTP status 404 for " +
           FHttp.Url("/none/abcs.so.zip")},
      {Description(), FLocal, hostile},
      {Description(), "\\\\srv\\pkg\\abcS.so", "Net File can't update![\\\\srv\\pkg\\abcS.so]"},
  };
  // The cases are a 404 whose text names the lower-cased server URL, the climbing entry, and a
  // local path on a network share.
  for (const TCase& c : cases) {
    MarkAlerts();
    std::string error;
    EXPECT_FALSE(DownLoadNewFile(c.Description, c.Local, false, error));
    EXPECT_EQ(error, c.Error);
    // The alert holds exactly the returned text and is found by the local path it names.
    EXPECT_EQ(Alerts(c.Local), std::vector<std::string>{c.Error});
  }
  EXPECT_EQ(ReadFileText(FLocal), "old");
  // The climbing entry would have landed at inst/abcS.so, one level above S_PKG.
  EXPECT_FALSE(fs::exists(FDir.Path() + "inst/abcS.so"));
}

TEST_F(DownLoadNewFileTest, RetryRepeatsTheDownloadUntilAbort) {
  std::vector<std::string> questions;
  // The handler answers retry twice and abort on the third question, so the failing download is
  // reported three times with the same text.
  SetAbortRetryHandler([&](const std::string& message) {
    questions.push_back(message);
    return questions.size() < 3;
  });
  std::string error;
  EXPECT_FALSE(DownLoadNewFile(Description("/none/abcS.so"), FLocal, true, error));
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0], questions[2]);
  EXPECT_EQ(error, questions[0]);

  // Retry of a failed unpacking unpacks the downloaded file again.
  questions.clear();
  std::string archive = FArchive;
  FArchive = "damaged";
  // The server now serves "damaged". Only a retry that unpacks the archive rewritten into FTemp,
  // without downloading again, can succeed after a single question.
  SetAbortRetryHandler([&](const std::string& message) {
    questions.push_back(message);
    FTemp.Write("abcS.so.zip", archive);
    return questions.size() < 3;
  });
  EXPECT_TRUE(DownLoadNewFile(Description(), FLocal, true, error)) << error;
  ASSERT_EQ(questions.size(), 1u);
  // rfind from position 0 checks for a prefix.
  EXPECT_EQ(questions[0].rfind("Unzip new file[" + FLocal + "] failed. Cannot open the archive", 0), 0u) << questions[0];
  EXPECT_EQ(ReadFileText(FLocal), "new");
}

}  // namespace
