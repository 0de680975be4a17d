#include "Registry.h"

#include <gtest/gtest.h>

#include "TestFolders.h"

namespace {

const char* SampleFile = R"(REGEDIT4

; installation of the suite
[HKEY_LOCAL_MACHINE\Software\KWT\Orvane]
"ClientPath"="C:\\Inst\\"
"Quoted"="say \"hi\""
"Plain"="D:\data\x"
"Count"=dword:0000000a
"Binary"=hex:01,02,\
  03,04
"AfterBinary"="still read"
"Broken"="no end
; a comment ending in a backslash, such as C:\Inst\
@="default"

[hkey_local_machine\SOFTWARE\kwt\orvane\Sub]
"Deep"="yes"

[HKEY_LOCAL_MACHINE\Software\KWT\Orvane]
"Count"=dword:0000000b

[HKEY_CURRENT_USER\Software\KWT\Orvane]
"ClientPath"="ignored"

[HKEY_CLASSES_ROOT\Kw.Server\InprocServer32]
@="\\opt\\kwt\\libServer.so"
)";

TEST(RegistryTest, ReadsStringsDWordsEscapesAndDefaultValue) {
  Registry registry = Registry::Parse(SampleFile);
  std::optional<RegistryKey> key = registry.OpenKeyReadOnly(RegistryRoot::LocalMachine, "software\\kwt\\ORVANE");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("clientpath"), "C:\\Inst\\");
  EXPECT_EQ(key->ReadString("Quoted"), "say \"hi\"");
  EXPECT_EQ(key->ReadString("Plain"), "D:\\data\\x");  // a lone backslash stands for itself
  EXPECT_EQ(key->ReadString(""), "default");
  EXPECT_EQ(key->ReadDWord("Count"), 11u);  // the later section's value wins
  EXPECT_EQ(key->ReadString("Count"), "");  // not a string
  EXPECT_FALSE(key->ValueExists("Binary"));
  EXPECT_EQ(key->ReadString("AfterBinary"), "still read");  // continuation lines skipped
  EXPECT_FALSE(key->ValueExists("Broken"));
  EXPECT_FALSE(key->ValueExists("Missing"));
}

TEST(RegistryTest, KeysOpenOnlyWhenWrittenOrAboveAWrittenKey) {
  Registry registry = Registry::Parse(SampleFile);
  EXPECT_TRUE(registry.OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software\\KWT"));
  EXPECT_TRUE(registry.OpenKeyReadOnly(RegistryRoot::LocalMachine, "\\Software\\KWT\\Orvane\\Sub\\"));
  EXPECT_FALSE(registry.OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software\\Other"));
  EXPECT_FALSE(registry.OpenKeyReadOnly(RegistryRoot::ClassesRoot, "Software\\KWT\\Orvane"));
}

TEST(RegistryTest, MissingOrGarbageFileOpensNoKey) {
  ScopedTempDir dir;
  EXPECT_FALSE(Registry::LoadFile(dir.Path() + "none.reg").OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software"));
  std::string garbage = std::string(1, '\0') + "\xff[\n\"=\"\n[HKEY_LOCAL_MACHINE\n\"a\"=dword:xyz\n\"b\"=dword:123456789\n";
  Registry registry = Registry::Parse(garbage);
  EXPECT_FALSE(registry.OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software"));
}

// A key line after a line ending in a backslash is still read: after an unreadable line (no value
// line, so nothing continues) and after a value line whose continuation never came.
TEST(RegistryTest, KeyLineAfterABackslashLineStillCounts) {
  for (const char* before : {"REGEDIT4\\", "\\", "\"Bin\"=hex:00,01,\\"}) {
    Registry registry = Registry::Parse(std::string(before) + "\n[HKEY_LOCAL_MACHINE\\S]\n\"a\"=\"1\"\n");
    std::optional<RegistryKey> key = registry.OpenKeyReadOnly(RegistryRoot::LocalMachine, "S");
    ASSERT_TRUE(key) << before;
    EXPECT_EQ(key->ReadString("a"), "1") << before;
  }
}

TEST(RegistryTest, LoadsTheFileNamedByTheEnvironmentAndAnswersProgIdLibraries) {
  ScopedTempDir dir;
  ScopedEnv file("KW_REGISTRY_FILE", dir.Write("reg.reg", "\xEF\xBB\xBF" + std::string(SampleFile)));
  EXPECT_EQ(Registry::DefaultFileName(), dir.Path() + "reg.reg");
  EXPECT_TRUE(Registry::Load().OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software\\KWT\\Orvane"));
  EXPECT_EQ(ProgIDLibraryPath("kw.server"), "/opt/kwt/libServer.so");
  EXPECT_EQ(ProgIDLibraryPath("Kw.Unknown"), "");
}

}  // namespace
