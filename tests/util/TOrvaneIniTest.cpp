/*
 * Tests how the client and server settings are read. Each case builds an installation with
 * SettingsFixture, which sets the system code page and points the registry file at a temporary
 * folder, and only then constructs TOrvaneIniC or TOrvaneIniS, so the files they read must already
 * be written. The registry decides whether any settings file is read at all. The installation or
 * per-user settings file supplies the values, and missing keys or files fall back to defaults.
 * Failures show up as message codes through ErrorCode() and are not thrown.
 */
#include <gtest/gtest.h>

#include "Password.h"
#include "SettingsFixture.h"
#include "SystemInfo.h"
#include "TOrvaneIniC.h"
#include "TOrvaneIniS.h"

namespace {

using List = std::vector<std::string>;

// A registry without the suite's key gives E;000015, yet the code pages still follow the system.
// The user-interface page equals the system's (1252 reports 437), the database page stays 936, and
// only a 950 system gets a conversion. Server and path values stay empty.
TEST(TOrvaneIniTest, MissingRegistryKeyKeepsSystemCodePages) {
  struct Case {
    const char* System;
    const char* SystemCodePage;
    TConvertKind Display;
    TConvertKind Data;
  };
  const Case cases[] = {
      {"1252", "437", ckNone, ckNone},
      {"950", "950", ckGBToBig5, ckGBToBig5},
      {"936", "936", ckNone, ckNone},
  };
  for (const Case& c : cases) {
    // Each case needs its own fixture, because the system code page is fixed when the fixture is
    // made.
    SettingsFixture fixture(c.System);
    fixture.WriteRegistry("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n");
    TOrvaneIniC client;
    EXPECT_EQ(client.ErrorCode(), "E;000015");
    EXPECT_EQ(client.SystemCodePage(), c.SystemCodePage);
    EXPECT_EQ(client.UICodePage(), c.SystemCodePage);
    EXPECT_EQ(client.DBCodePage(), "936");
    EXPECT_EQ(client.DisplayConvert(), c.Display) << c.System;
    EXPECT_EQ(client.DataConvert(), c.Data) << c.System;
    EXPECT_EQ(client.ClientPath(), "");
    EXPECT_EQ(client.ProfileName(), "Default");
    EXPECT_TRUE(client.ServerList().IsEmpty());
    EXPECT_TRUE(client.WorkDLLPaths().empty());

    TOrvaneIniS server;
    EXPECT_EQ(server.ErrorCode(), "E;000015");
    EXPECT_TRUE(server.DBSettings().IsEmpty());
  }
}

// An empty ClientPath is not an error, but nothing more is read: no settings file name, no profile
// type, no servers and no work folders.
TEST(TOrvaneIniTest, EmptyInstallationPathStopsWithoutErrorCode) {
  SettingsFixture fixture;
  fixture.WriteRegistry("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ClientPath\"=\"\"\n");
  TOrvaneIniC client;
  EXPECT_EQ(client.ErrorCode(), "");
  EXPECT_EQ(client.IniFileName(), "");
  EXPECT_EQ(client.ProfileType(), "");
  EXPECT_TRUE(client.ServerList().IsEmpty());
  EXPECT_TRUE(client.WorkDLLPaths().empty());
}

// Runs on a 950 system with the hand-written client file, so the file's own UI and database pages
// (936 and 950) override the system's and lead to the font-only display and Big5-to-GB data
// conversions.
TEST(TOrvaneIniTest, ClientReadsHandWrittenSettings) {
  SettingsFixture fixture("950");
  std::string inst = fixture.InstallFolder();
  fixture.WriteInstallFile("OrvaneC.ini", FixtureText("OrvaneC.ini"));
  TOrvaneIniC client;
  EXPECT_EQ(client.ErrorCode(), "");
  EXPECT_EQ(client.ClientPath(), inst);
  EXPECT_EQ(client.ProfilePath(), inst);
  EXPECT_EQ(client.ProfileType(), "0");
  EXPECT_EQ(client.IniFileName(), inst + "OrvaneC.ini");
  EXPECT_EQ(client.LangType(), "CHT");
  EXPECT_EQ(client.Version(), "9.0.0.0");
  EXPECT_EQ(client.CreateGifBeforeSendEF(), "N");
  EXPECT_EQ(client.SystemCodePage(), "950");
  EXPECT_EQ(client.UICodePage(), "936");
  EXPECT_EQ(client.DBCodePage(), "950");
  EXPECT_EQ(client.DisplayConvert(), ckGBFontOnly);
  EXPECT_EQ(client.DataConvert(), ckBig5ToGB);
  EXPECT_TRUE(client.SupportCallBack());
  EXPECT_EQ(client.AutoCheckNewMsg(), "0");
  EXPECT_EQ(client.CheckInterval(), "5");
  EXPECT_EQ(client.PopupMsg(), "0");
  EXPECT_EQ(client.LoginCheck(), "1");

  const Variant& servers = client.ServerList();
  // The server list is two-dimensional: the first index picks the row (0 names, 1 numbers), the
  // second picks the server, both counted from 0.
  ASSERT_EQ(servers.DimCount(), 2);
  EXPECT_EQ(servers.LowBound(1), 0);
  EXPECT_EQ(servers.HighBound(1), 1);
  EXPECT_EQ(servers.LowBound(2), 0);
  EXPECT_EQ(servers.HighBound(2), 1);
  EXPECT_EQ(servers.At(0, 0), Variant("srvA"));
  EXPECT_EQ(servers.At(0, 1), Variant("srvB"));
  EXPECT_EQ(servers.At(1, 0), Variant(int32_t{212}));
  EXPECT_EQ(servers.At(1, 1), Variant(int32_t{212}));

  // Relative work folders are resolved below the installation folder. Drive-lettered, double-slash
  // and slash-rooted entries are kept as they are, and each one ends in "/".
  EXPECT_EQ(client.WorkDLLPaths(), (List{inst + "bin/", inst + "lib/", "D:/x/", "//host/share/y/", "/opt/abs/"}));
}

TEST(TOrvaneIniTest, MissingSettingsFileGivesDefaults) {
  SettingsFixture fixture("1252");
  std::string inst = fixture.InstallFolder();
  TOrvaneIniC client;
  EXPECT_EQ(client.ErrorCode(), "");
  EXPECT_EQ(client.IniFileName(), inst + "OrvaneC.ini");
  EXPECT_EQ(client.LangType(), "ENG");
  EXPECT_EQ(client.CreateGifBeforeSendEF(), "Y");
  EXPECT_EQ(client.UICodePage(), "437");
  EXPECT_EQ(client.DBCodePage(), "936");
  EXPECT_EQ(client.DisplayConvert(), ckNone);
  EXPECT_EQ(client.DataConvert(), ckNone);
  EXPECT_FALSE(client.SupportCallBack());
  EXPECT_EQ(client.AutoCheckNewMsg(), "1");
  EXPECT_EQ(client.LoginCheck(), "0");
  EXPECT_EQ(client.ServerList().At(0, 0), Variant("127.0.0.1"));
  EXPECT_EQ(client.ServerList().At(1, 0), Variant(int32_t{211}));
  EXPECT_EQ(client.WorkDLLPaths(), List{inst + "C_PKG/"});

  TOrvaneIniS server;
  EXPECT_EQ(server.WorkDLLPaths(), List{inst + "S_PKG/"});
  EXPECT_EQ(server.DBSettings().At(0, 0), Variant("Varden"));
}

// ComputerName is split on ';'. A gap between names stays as an empty name ("srvA;;srvB" gives
// three servers), a trailing ';' adds nothing, and a list with only blanks names no server.
TEST(TOrvaneIniTest, ServerNamesAndTheirErrors) {
  struct Case {
    const char* ComputerName;
    List Names;  // empty: no server named
  };
  const Case cases[] = {
      {"srvA;;srvB", {"srvA", "", "srvB"}},
      {"srvA", {"srvA"}},
      {"srvA;", {"srvA"}},
      {" ; ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SettingsFixture fixture;
    fixture.WriteInstallFile("OrvaneC.ini", std::string("[Server Information]\nComputerName=") + c.ComputerName +
                                                "\n[WorkDLLPath]\na=bin\n");
    TOrvaneIniC client;
    if (c.Names.empty()) {
      // With no server named, the code is E;000016 and reading stops before the work folders are
      // resolved.
      EXPECT_EQ(client.ErrorCode(), "E;000016") << c.ComputerName;
      EXPECT_TRUE(client.ServerList().IsEmpty());
      EXPECT_EQ(client.WorkDLLPaths(), List{"a=bin"});  // read, but not resolved
      continue;
    }
    EXPECT_EQ(client.ErrorCode(), "");
    const Variant& servers = client.ServerList();
    ASSERT_EQ(servers.HighBound(2), static_cast<int>(c.Names.size()) - 1) << c.ComputerName;
    for (size_t i = 0; i < c.Names.size(); ++i) {
      EXPECT_EQ(servers.At(0, static_cast<int>(i)), Variant(c.Names[i]));
      // The file gives no numbers, so each server gets the default 211.
      EXPECT_EQ(servers.At(1, static_cast<int>(i)), Variant(int32_t{211}));
    }
  }
}

TEST(TOrvaneIniTest, SupportCallBackValues) {
  // Only these spellings turn the option on. "2" is off, so the check is not "any nonzero number",
  // and "YESS" is off, so it is not a prefix match.
  const std::pair<const char*, bool> cases[] = {{"yes", true}, {"1", true},  {"Y", true},  {"true", true},
                                                {"2", false},  {"no", false}, {"", false}, {"YESS", false}};
  for (const auto& [value, expected] : cases) {
    SettingsFixture fixture;
    fixture.WriteInstallFile("OrvaneC.ini", std::string("[Server Information]\nSupportCallBack=") + value + "\n");
    EXPECT_EQ(TOrvaneIniC().SupportCallBack(), expected) << value;
  }
}

// ProfileType 1 makes the profile name the current user's login name, and the per-user file is
// used only once it exists.
TEST(TOrvaneIniTest, ProfileFolderPerUser) {
  std::string user = CurrentUserName();
  ASSERT_FALSE(user.empty());
  SettingsFixture fixture;
  std::string inst = fixture.InstallFolder();
  // Starts from the fixture's registry and changes only ProfileType from 0 to 1.
  fixture.WriteRegistry(ReplaceAll(ReplaceAll(FixtureText("registry.reg"), "@INSTALL@", inst), "\"ProfileType\"=\"0\"",
                                   "\"ProfileType\"=\"1\""));
  fixture.WriteInstallFile("OrvaneC.ini", "[Client Components]\nLangType=INSTALL\n");
  {
    TOrvaneIniC client;
    EXPECT_EQ(client.ProfileType(), "1");
    EXPECT_EQ(client.ProfileName(), user);
    // With no per-user file yet, the profile folder falls back to the installation folder and its
    // settings file.
    EXPECT_EQ(client.ProfilePath(), inst);
    EXPECT_EQ(client.LangType(), "INSTALL");
  }
  // Once Profile/<user>/OrvaneC.ini exists, a new client reads it in place of the installation's
  // file.
  fixture.WriteInstallFile("Profile/" + user + "/OrvaneC.ini", "[Client Components]\nLangType=PROFILE\n");
  TOrvaneIniC client;
  EXPECT_EQ(client.ProfilePath(), inst + "Profile/" + user + "/");
  EXPECT_EQ(client.IniFileName(), inst + "Profile/" + user + "/OrvaneC.ini");
  EXPECT_EQ(client.LangType(), "PROFILE");
  EXPECT_EQ(client.WorkDLLPaths(), List{inst + "C_PKG/"});  // still below the installation
}

TEST(TOrvaneIniTest, InstallationPathWithBackslashes) {
  SettingsFixture fixture;
  std::string inst = fixture.InstallFolder();
  // Builds the registry form of the path. "/t/inst/" loses its final slash, becomes "\t\inst",
  // then "\\t\\inst", because .reg strings escape each backslash.
  std::string windowsStyle = ReplaceAll(ReplaceAll(inst.substr(0, inst.size() - 1), "/", "\\"), "\\", "\\\\");
  fixture.WriteRegistry("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ServerPath\"=\"" + windowsStyle + "\"\n");
  fixture.WriteInstallFile("OrvaneS.ini", "[ProductVersion]\nVersion=7\n");
  TOrvaneIniS server;
  // The stored backslash path without a final separator comes back in slash form with a trailing
  // "/".
  EXPECT_EQ(server.ServerPath(), inst);
  EXPECT_EQ(server.Version(), "7");
}

TEST(TOrvaneIniTest, ServerReadsHandWrittenSettings) {
  SettingsFixture fixture("936");
  std::string inst = fixture.InstallFolder();
  fixture.WriteInstallFile("OrvaneS.ini", FixtureText("OrvaneS.ini"));
  TOrvaneIniS server;
  EXPECT_EQ(server.ErrorCode(), "");
  EXPECT_EQ(server.ServerPath(), inst);
  EXPECT_EQ(server.Version(), "9.0.0.0");
  EXPECT_EQ(server.UICodePage(), "950");
  EXPECT_EQ(server.DisplayConvert(), ckGBToBig5);
  EXPECT_EQ(server.DataConvert(), ckGBToBig5);
  EXPECT_TRUE(server.SupportCallBack());
  EXPECT_EQ(server.DBKind(), 1);
  EXPECT_EQ(server.SystemControlAddress(), "dbhost");  // blank: the main server
  EXPECT_EQ(server.OtherSystemControlAddress(), "ctl.example");

  const Variant& db = server.DBSettings();
  // The database settings form a 4 by 8 grid, rows by HighBound(1) and columns by HighBound(2).
  // Rows 2 and 3 fill only some columns.
  ASSERT_EQ(db.HighBound(1), 3);
  ASSERT_EQ(db.HighBound(2), 7);
  const std::vector<std::pair<std::pair<int, int>, Variant>> cells = {
      {{0, 0}, "Company"},       {{0, 1}, "kw"},           {{0, 2}, "secret"},
      {{0, 3}, "oracle"},        {{0, 4}, "KWDB"},         {{0, 5}, "dbhost"},
      {{0, 6}, int32_t{30}},     {{0, 7}, int32_t{3000}},  {{1, 0}, "VardenTemp"},
      {{1, 1}, "sa"},            {{1, 2}, "临时pw"},       {{1, 3}, "SQLITE"},
      {{1, 4}, ""},              {{1, 5}, "PostgreSQL"},   {{1, 6}, int32_t{300}},
      {{1, 7}, int32_t{3000}},   {{2, 0}, "appserver"},    {{2, 1}, int32_t{2110}},
      {{2, 2}, int32_t{1024}},   {{2, 3}, "Chinese_Taiwan_Stroke_BIN"},
      {{3, 0}, "EDIDATA"},       {{3, 1}, "sa"},           {{3, 2}, "b9596c272bd1"},
  };
  for (const auto& [at, expected] : cells)
    EXPECT_EQ(db.At(at.first, at.second), expected) << at.first << "," << at.second;
  // Cells the file leaves out stay empty and are not set to "".
  EXPECT_TRUE(db.At(2, 4).IsEmpty());
  EXPECT_TRUE(db.At(3, 3).IsEmpty());

  std::vector<std::string> paths = {"old"};
  // GetWorkDLLPaths replaces the vector's contents, so the "old" entry is gone.
  server.GetWorkDLLPaths(paths);
  EXPECT_EQ(paths, List{inst + "S_PKG/"});
}

TEST(TOrvaneIniTest, DatabaseKindsAndUndecodablePassword) {
  // The type name is matched as a whole word without regard to case ("ORACLE", "Db2"). Anything
  // else, including a longer name, gives kind 0.
  const std::pair<const char*, int> kinds[] = {{"ORACLE", 1}, {"Db2", 2}, {"MSSQL", 0}, {"oracle9", 0}};
  for (const auto& [type, kind] : kinds) {
    SettingsFixture fixture;
    fixture.WriteInstallFile("OrvaneS.ini", std::string("[DBE Setting]\nMainDBType=") + type + "\nXXXXXX=zz\n");
    TOrvaneIniS server;
    EXPECT_EQ(server.DBKind(), kind) << type;
    // A password that cannot be decoded ("zz") is stored as PasswordErrorMarker, while a row with
    // no password at all gets "".
    EXPECT_EQ(server.DBSettings().At(0, 2), Variant(std::string(PasswordErrorMarker)));
    EXPECT_EQ(server.DBSettings().At(1, 2), Variant(""));
  }
}

}  // namespace
