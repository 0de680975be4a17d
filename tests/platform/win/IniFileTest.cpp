/*
 * Checks the INI reader against files written to a temporary folder. The cases cover
 * case-insensitive section and key lookup, trimming of values and stripping of matching quotes,
 * the first occurrence winning for repeated sections and keys, integer reading with a hexadecimal
 * form and fallbacks, and defaults when the file is missing.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

#include "TestFolders.h"

namespace {

TEST(IniFileTest, ClassicLookupRules) {
  ScopedTempDir dir;
  // "top" lies above the first header, so it belongs to no section and is not found even under an
  // empty section name.
  std::string file = dir.Write("a.ini",
                               "\xEF\xBB\xBF"
                               "top=ignored\r\n"
                               "[ Server Information ]\r\n"
                               "; comment=1\r\n"
                               "  ComputerName =  srvA;srvB  \r\n"
                               "computername=second\r\n"
                               "ServerPort=0x10\r\n"
                               "Bad=12a\r\n"
                               "Empty=\r\n"
                               "Quoted= \"srv A\" \r\n"
                               "Single='x'\r\n"
                               "Unpaired=\"x'\r\n"
                               "[server information]\r\n"
                               "Later=1\r\n"
                               "[Names]\r\n"
                               "名前=値\n");
  IniFile ini(file);
  EXPECT_EQ(ini.ReadString("SERVER INFORMATION", "computerNAME", "x"), "srvA;srvB");
  EXPECT_EQ(ini.ReadString("Server Information", "Later", "def"), "def");  // repeated section ignored
  EXPECT_EQ(ini.ReadString("Server Information", "comment", "def"), "def");
  EXPECT_EQ(ini.ReadString("Server Information", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("Server Information", "Quoted", ""), "srv A");
  EXPECT_EQ(ini.ReadString("Server Information", "Single", ""), "x");
  // Quotes are removed only when both ends carry the same mark; "x' keeps both.
  EXPECT_EQ(ini.ReadString("Server Information", "Unpaired", ""), "\"x'");
  EXPECT_EQ(ini.ReadString("", "top", "def"), "def");
  // "0x10" is read as hexadecimal, giving 16. "12a" is not a whole number, so that read falls back
  // to 7.
  EXPECT_EQ(ini.ReadInteger("Server Information", "ServerPort", 1), 16);
  EXPECT_EQ(ini.ReadInteger("Server Information", "Bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Server Information", "Missing", 211), 211);
  EXPECT_EQ(ini.ReadString("Names", "名前", ""), "値");
  EXPECT_TRUE(ini.SectionExists("names"));
  EXPECT_TRUE(ini.ValueExists("names", "名前"));
}

TEST(IniFileTest, SectionValuesInFileOrder) {
  ScopedTempDir dir;
  IniFile ini(dir.Write("a.ini", "[WorkDLLPath]\nb = \\lib\nbare\n\na=bin\n[Other]\nx=1\n"));
  // Entries come back in file order as key=value. Spaces around "=" are trimmed, a bare key comes
  // back as "bare=", and blank lines are dropped.
  EXPECT_EQ(ini.ReadSectionValues("workdllpath"), (std::vector<std::string>{"b=\\lib", "bare=", "a=bin"}));
  EXPECT_TRUE(ini.ReadSectionValues("None").empty());
}

TEST(IniFileTest, MissingFileGivesDefaults) {
  // With no file at this path, every read gives its default and no section exists.
  IniFile ini("/nonexistent/folder/x.ini");
  EXPECT_EQ(ini.ReadString("A", "B", "fallback"), "fallback");
  EXPECT_EQ(ini.ReadInteger("A", "B", 3), 3);
  EXPECT_FALSE(ini.SectionExists("A"));
}

}  // namespace
