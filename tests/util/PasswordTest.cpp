/*
 * Checks EncodePassword and DecodePassword under a SettingsFixture that sets the system code page.
 * The tests cover fixed scrambled forms, round trips in several code pages, Western bytes and
 * lenient reading. An invalid pair gives PasswordErrorMarker and a single alert report in the
 * fixture's installation folder.
 */
#include "Password.h"

#include <gtest/gtest.h>

#include "AlertFiles.h"
#include "DateTime.h"
#include "FilePath.h"
#include "SettingsFixture.h"

namespace {

// The file name carries today's date, so the path is built on each call.
std::string ExceptionAlertFile(const std::string& installFolder) {
  return installFolder + "Log/Alert_ZAZODOdaradide_" + DateToYMDStr(Now()) + ".log";
}

TEST(PasswordTest, KnownScrambledForms) {
  SettingsFixture fixture("936");
  const std::pair<const char*, const char*> cases[] = {
      {"a", "b0"},
      {"secret", "b9596c272bd1"},
      // The 8th byte stays as it is, the 9th turns like the 1st.
      {"abcdefghij", "b0986c462b99ce68b49a"},
      // Two bytes per GB character.
      {"临时pw", "e076591b83dd"},
      {"", "28d4ebc44bd9be483c11ac167b3dee66b9d70b46c359c667b0d38c37a341c2553b5e8d26"},
  };
  for (const auto& [plain, scrambled] : cases) {
    EXPECT_EQ(EncodePassword(plain), scrambled) << plain;
    EXPECT_EQ(DecodePassword(scrambled), plain) << scrambled;
  }
}

TEST(PasswordTest, RoundTripsInTheSystemCodePage) {
  const std::pair<const char*, const char*> cases[] = {
      {"950", "臨時pw"}, {"936", "临时 密码%"}, {"1252", "Ünïcödé"}, {"437", "plain-ASCII_123"}};
  for (const auto& [codePage, plain] : cases) {
    // Each iteration gets a fresh fixture, undone when the iteration ends.
    SettingsFixture fixture(codePage);
    EXPECT_EQ(DecodePassword(EncodePassword(plain)), plain) << codePage;
    EXPECT_EQ(DecodePassword(EncodePassword("")), "");
  }
}

TEST(PasswordTest, WesternInstallationsWriteAnsiBytes) {
  // "é" is byte E9 in windows-1252, whether the system code page says English (437) or 1252.
  for (const char* codePage : {"437", "1252"}) {
    SettingsFixture fixture(codePage);
    EXPECT_EQ(EncodePassword("é"), "f4") << codePage;
    EXPECT_EQ(DecodePassword("f4"), "é") << codePage;
  }
}

TEST(PasswordTest, LenientDecoding) {
  SettingsFixture fixture;
  EXPECT_EQ(DecodePassword(""), "");
  // Digits are read two at a time: "b0986" gives b0 and 98, which are "a" and "b" as in the table
  // above, and the lone 6 is dropped. Upper-case digits read the same.
  EXPECT_EQ(DecodePassword("b0986"), "ab");  // a last single digit is ignored
  EXPECT_EQ(DecodePassword("B9596C272BD1"), "secret");
  EXPECT_FALSE(FileExists(ExceptionAlertFile(fixture.InstallFolder())));
}

TEST(PasswordTest, InvalidPairGivesErrorMarkerAndOneReport) {
  for (const char* scrambled : {"zz", "b098zz", "b0 8", "b0-1"}) {
    // Each text gets a fresh fixture, so its alert file holds only this one six-line report. Every
    // text has a pair that is not two hex digits, even after valid pairs as in "b098zz".
    SettingsFixture fixture;
    EXPECT_EQ(DecodePassword(scrambled), PasswordErrorMarker) << scrambled;
    std::vector<std::string> lines = AlertLines(ExceptionAlertFile(fixture.InstallFolder()));
    ASSERT_EQ(lines.size(), 6u) << scrambled;
    // The header carries the scrambled form of the name, computed here rather than written out.
    EXPECT_EQ(lines[0], "---------------------------------- on " + EncodePassword("DecodeSQLSa") +
                            " ----------------------------------");
    EXPECT_EQ(lines[1], "讯息信息:");
    EXPECT_EQ(lines[2], "Exception is EConvertError");
    EXPECT_TRUE(lines[3].starts_with("Message 01: '")) << lines[3];
    EXPECT_EQ(lines[4], "ErrorMessage Count: 1");
    EXPECT_EQ(lines[5], "Programer Message: 解析 Sa 时发生错误!");
  }
}

}  // namespace
