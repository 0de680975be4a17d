/*
 * Tests three functions of the download library. CompareFileToDown decides from a time stamp text
 * whether a local file must be replaced. UnZipFilesOrDir unpacks an archive into a target folder
 * and must write nothing outside it, and nothing at all for a refused archive. KWDownLoadFileEx
 * fetches a file from a loopback HTTP server by address or by network name and keeps the previous
 * file when it fails. The helpers set file times, build local times and list a folder's tree, so
 * each test can prove exactly which files exist afterwards.
 */
#include "KWDownLoad.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TestFolders.h"
#include "ZipArchiveBuilder.h"

namespace {

namespace fs = std::filesystem;

// Sets both the access and the modification time to `when`, in whole seconds.
void SetModified(const std::string& file, time_t when) {
  timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimes(file.c_str(), times), 0);
}

// mktime reads the parts as local time, and tm_isdst = -1 lets it decide on daylight saving
// itself. Seconds stay 0 because `parts` is value-initialised.
time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

// Every file below the folder, relative, sorted.
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

// The file is stamped 2009-06-07 10:00:00 local. A stamp a minute or a second later means replace,
// while an equal or earlier one does not. A missing file with a valid stamp must be fetched. A
// stamp that cannot be read (no date, month 13, hour without minutes, empty) never asks for a
// download, even for a missing file.
TEST(KWDownLoadCompareTest, ReplacesMissingOrOlderFilesOnly) {
  ScopedTempDir dir;
  std::string file = dir.Write("abcS.so", "old");
  SetModified(file, LocalTime(2009, 6, 7, 10, 0));
  const std::tuple<const char*, std::string, bool> cases[] = {
      {"2009-06-07 10:01", file, true},
      {"2009/06/07 10:00:01", file, true},
      {"2009-06-07 10:00", file, false},
      {"2009-06-06", file, false},
      {"2009-06-07 10:01", dir.Path() + "missing.so", true},
      {"not a date", dir.Path() + "missing.so", false},
      {"2009-13-07 10:01", file, false},
      {"2009-06-07 10", file, false},
      {"", file, false},
  };
  for (const auto& [stamp, local, expected] : cases) EXPECT_EQ(CompareFileToDown(stamp, local.c_str()), expected) << stamp;
  EXPECT_FALSE(CompareFileToDown(nullptr, file.c_str()));
  EXPECT_FALSE(CompareFileToDown("2009-06-07 10:01", nullptr));
}

class KWDownLoadUnZipTest : public ::testing::Test {
 protected:
  // Unpacks the archive into the target folder; answers the message, empty on success.
  std::string UnZip(const std::string& bytes, int* count = nullptr) {
    // The archive is written beside `inst/`, not inside the target, so Tree(Target()) shows only
    // what unpacking wrote.
    std::string zip = FDir.Write("pkg.zip", bytes);
    char message[256];
    bool done = UnZipFilesOrDir(zip.c_str(), Target().c_str(), message, sizeof message, count);
    EXPECT_EQ(done, message[0] == '\0') << message;
    return message;
  }
  // The target lies two levels below the temporary folder, so Tree(FDir.Path()) can prove that
  // nothing appeared next to it either.
  std::string Target() const { return FDir.Path() + "inst/S_PKG/"; }

  void SetUp() override { fs::create_directories(Target()); }

  ScopedTempDir FDir;
};

TEST_F(KWDownLoadUnZipTest, UnpacksFilesAndFoldersReplacingWholeFiles) {
  FDir.Write("inst/S_PKG/abcS.so", "old library");
  int count = 0;
  // The backslash in "res/zh\\t.lng" acts as a folder separator, giving res/zh/t.lng. The count of
  // 2 covers the two files only, not the "res/" folder entry, and the existing abcS.so is replaced
  // whole.
  EXPECT_EQ(UnZip(BuildZip({{"abcS.so", "new library"}, {"res/", ""}, {"res/zh\\t.lng", "<Lng/>"}}), &count), "");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReadFileText(Target() + "abcS.so"), "new library");
  EXPECT_EQ(ReadFileText(Target() + "res/zh/t.lng"), "<Lng/>");
  EXPECT_EQ(Tree(Target()), (std::vector<std::string>{"abcS.so", "res/", "res/zh/", "res/zh/t.lng"}));
}

TEST_F(KWDownLoadUnZipTest, HostileOrDamagedArchivesWriteNothing) {
  std::string good = BuildZip({{"abcS.so", std::string(100000, 'n')}});
  std::string damaged = good;
  // Flipping bits a third of the way in leaves the archive openable, so the failure must come from
  // the data check ("damaged"), not from opening.
  damaged[damaged.size() / 3] ^= 0x5A;  // inside the compressed data
  // In "parent" a valid first.so comes before "../x", yet the target stays empty, so one bad entry
  // refuses the whole archive. "symbolic link" stores a link to /etc and then an entry through it.
  // "not a zip" starts with the zip signature bytes but is no archive.
  const std::tuple<const char*, std::string, const char*> cases[] = {
      {"parent", BuildZip({{"first.so", "x"}, {"../x", "escaped"}}), "leads out of the folder"},
      {"deep parent", BuildZip({{"a/../../x", "escaped"}}), "leads out of the folder"},
      {"backslash parent", BuildZip({{"a\\..\\..\\x", "escaped"}}), "leads out of the folder"},
      {"absolute", BuildZip({{"/tmp/kw_escaped", "escaped"}}), "absolute name"},
      {"drive", BuildZip({{"C:/x", "escaped"}}), "names a drive"},
      {"symbolic link", BuildZip({{"link", "/etc", true}, {"link/passwd", "x"}}), "symbolic link"},
      {"not a zip", std::string("PK\3\4 this is not an archive"), "Cannot open the archive"},
      {"truncated", good.substr(0, good.size() / 2), "Cannot open the archive"},
      {"damaged data", damaged, "damaged"},
  };
  for (const auto& [name, bytes, reason] : cases) {
    SCOPED_TRACE(name);
    std::string message = UnZip(bytes);
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    EXPECT_TRUE(Tree(Target()).empty());
    EXPECT_EQ(Tree(FDir.Path()), (std::vector<std::string>{"inst/", "inst/S_PKG/", "pkg.zip"}));
  }
}

TEST_F(KWDownLoadUnZipTest, LinkPlantedInTheTargetIsNotFollowed) {
  ScopedTempDir outside;
  // A link named res inside the target points to an outside folder. Unpacking res/t.lng must fail
  // at that folder and leave the outside folder empty.
  fs::create_directory_symlink(outside.Path(), Target() + "res");
  std::string message = UnZip(BuildZip({{"res/t.lng", "escaped"}}));
  EXPECT_NE(message.find("Cannot open folder res/t.lng"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_empty(outside.Path()));
}

// A null archive gives exactly "No archive given", and a missing archive file gives a message that
// starts with "Cannot open the archive".
TEST_F(KWDownLoadUnZipTest, MissingArgumentsAreRefused) {
  char message[64];
  EXPECT_FALSE(UnZipFilesOrDir(nullptr, Target().c_str(), message, sizeof message, nullptr));
  EXPECT_STREQ(message, "No archive given");
  EXPECT_FALSE(UnZipFilesOrDir((FDir.Path() + "none.zip").c_str(), Target().c_str(), message, sizeof message, nullptr));
  EXPECT_EQ(std::string(message).find("Cannot open the archive"), 0u);
}

class KWDownLoadFetchTest : public ::testing::Test {
 protected:
  // /pkg/abcs.so.zip answers the 13 bytes "archive bytes", while /slow.zip answers only after 2.5
  // seconds. FZip starts out holding "previous", so the failure test can check that a failed fetch
  // keeps it.
  void SetUp() override {
    FHttp.Server().Get("/pkg/abcs.so.zip", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("archive bytes", "application/zip");
    });
    FHttp.Server().Get("/slow.zip", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      response.set_content("late", "application/zip");
    });
    FHttp.Start();
    FZip = FDir.Write("abcS.so.zip", "previous");
  }

  // Downloads into FZip; answers the message, empty on success.
  std::string Fetch(const std::string& serverFile, const char* timeout = "60") {
    char message[256];
    int status = 0, bytes = 0;
    // The timeout is passed as text in seconds. On success the status must be 200 and the byte
    // count 13, the length of "archive bytes".
    bool done = KWDownLoadFileEx(0, "", "TARN", timeout, serverFile.c_str(), FZip.c_str(), &status, message,
                                 sizeof message, &bytes, 0);
    EXPECT_EQ(done, message[0] == '\0') << message;
    if (done) {
      EXPECT_EQ(status, 200);
      EXPECT_EQ(bytes, 13);
    }
    return message;
  }

  TLoopbackHttpServer FHttp;
  ScopedTempDir FDir;
  std::string FZip;
};

TEST_F(KWDownLoadFetchTest, DownloadsByAddressOrNetworkName) {
  EXPECT_EQ(Fetch(FHttp.Url("/pkg/abcs.so.zip")), "");
  EXPECT_EQ(ReadFileText(FZip), "archive bytes");
  fs::remove(FZip);
  // The network-name form \\host:port\path, with backslashes, fetches the same file as the http
  // address.
  EXPECT_EQ(Fetch("\\\\127.0.0.1:" + std::to_string(FHttp.Port()) + "\\pkg\\abcs.so.zip"), "");
  EXPECT_EQ(ReadFileText(FZip), "archive bytes");
  // No temporary or partial file is left beside the downloaded one.
  EXPECT_EQ(Tree(FDir.Path()), std::vector<std::string>{"abcS.so.zip"});
}

TEST_F(KWDownLoadFetchTest, FailuresKeepThePreviousFile) {
  // The cases are a missing file (404), a 1-second timeout against the 2.5-second route, a port
  // with no listener, and a plain path and a file address, which are neither an http address nor a
  // network name. Each must keep "previous" and leave only that file.
  const std::tuple<std::string, const char*, const char*> cases[] = {
      {FHttp.Url("/pkg/none.zip"), "60", "HTTP status 404"},
      {FHttp.Url("/slow.zip"), "1", "took too long"},
      {"http://127.0.0.1:1/pkg/abcs.so.zip", "60", "Cannot download"},
      {"/srv/pkg/abcs.so.zip", "60", "no http address or network name"},
      {"file:///etc/passwd", "60", "no http address or network name"},
  };
  for (const auto& [serverFile, timeout, reason] : cases) {
    SCOPED_TRACE(serverFile);
    std::string message = Fetch(serverFile, timeout);
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    EXPECT_EQ(ReadFileText(FZip), "previous");
    EXPECT_EQ(Tree(FDir.Path()), std::vector<std::string>{"abcS.so.zip"});
  }
}

}  // namespace
