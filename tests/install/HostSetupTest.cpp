// kwhost setup's part in making an installation usable: the shipped language files land where the
// language readers of both installations look, and the class registrations name the libraries.
#include <gtest/gtest.h>

#include <filesystem>

#include "LanguageFiles.h"
#include "Registry.h"
#include "TCompanyStore.h"
#include "TOrvaneIniS.h"
#include "THostSetup.h"
#include "TestFolders.h"

namespace {

class HostSetup : public testing::Test {
 protected:
  void SetUp() override { TCompanyStore create(Database, true); }

  THostSetup::Options Options(const std::string& language) const {
    THostSetup::Options options;
    options.Folder = FDir.Path() + "inst";
    options.Database = Database;
    options.Language = language;
    options.RegistryFile = Registry;
    options.DataFolder = FDir.Path() + "data";
    return options;
  }
  // A shipped language file holding one message.
  void Ship(const std::string& code, const std::string& text) const {
    FDir.Write("data/MultiLanguage/" + code + "/TfrmSample.Lng",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TfrmSample><sHello Msg=\"" + text + "\"/></TfrmSample>\n");
  }
  static std::string Message(TDesignType side) { return GetLangMsg(side, "TfrmSample", "sHello", "built in"); }

  ScopedTempDir FDir;
  std::string Database = FDir.Path() + "company.db";
  std::string Registry = FDir.Path() + "registry.reg";
  ScopedEnv FRegistryFile{"KW_REGISTRY_FILE", Registry};
};

}  // namespace

TEST_F(HostSetup, ShippedLanguageFilesServeBothInstallationsInTheirLanguage) {
  Ship("CHT", "繁體");
  Ship("ENG", "Hello");
  struct Case {
    const char* Language;
    const char* Expected;
  } cases[] = {{"950", "繁體"}, {"437", "Hello"}, {"936", "built in"}};  // no CHS files shipped
  for (const Case& c : cases) {
    THostSetup::Write(Options(c.Language));
    EXPECT_EQ(Message(dtClient), c.Expected) << c.Language;
    EXPECT_EQ(Message(dtServer), c.Expected) << c.Language;
  }
}

TEST_F(HostSetup, SetupAgainReplacesTheCopiedLanguageFiles) {
  Ship("ENG", "Old");
  THostSetup::Write(Options("437"));
  Ship("ENG", "New");
  THostSetup::Write(Options("437"));
  EXPECT_EQ(Message(dtClient), "New");
  EXPECT_EQ(Message(dtServer), "New");
}

TEST_F(HostSetup, GivenFilesThatAreMissingAreRefusedBeforeAnythingIsWritten) {
  Ship("ENG", "Hello");
  struct Case {
    const char* Name;
    std::string THostSetup::Options::*Field;
    const char* Value;
  } cases[] = {
      {"data folder without language files", &THostSetup::Options::DataFolder, "nowhere"},
      {"program server library", &THostSetup::Options::ProgramServerLibrary, "nowhere/libZELR07S.so"},
  };
  for (const Case& c : cases) {
    THostSetup::Options options = Options("437");
    options.*c.Field = FDir.Path() + c.Value;
    EXPECT_THROW(THostSetup::Write(options), std::runtime_error) << c.Name;
    EXPECT_FALSE(std::filesystem::exists(Registry)) << c.Name;
    EXPECT_FALSE(std::filesystem::exists(THostSetup::ClientFolder(options.Folder))) << c.Name;
  }
}

TEST_F(HostSetup, RegistersTheQueueManagerForBothOfItsProgramIDs) {
  Ship("ENG", "Hello");
  THostSetup::Options options = Options("437");
  options.QueueLibrary = FDir.Write("lib/libQueue.so", "");
  THostSetup::Write(options);
  EXPECT_EQ(ProgIDLibraryPath("VizidEzudedaD.Class1"), options.QueueLibrary);
  EXPECT_EQ(ProgIDLibraryPath("InternetExplorer.Application"), options.QueueLibrary);

  // By default the one built beside this program, as in an installed tree.
  options.QueueLibrary.clear();
  THostSetup::Write(options);
  std::string found = ProgIDLibraryPath("VizidEzudedaD.Class1");
  EXPECT_TRUE(found.ends_with("/libVizidEzudedaD.so")) << found;
  EXPECT_TRUE(std::filesystem::exists(found)) << found;
}

// The plug-in looks for the program's server library in the server's work folders, S_PKG/ unless
// the settings name others.
TEST_F(HostSetup, PlacesTheProgramsServerLibraryWhereThePlugInLooks) {
  Ship("ENG", "Hello");
  THostSetup::Options options = Options("437");
  options.ProgramServerLibrary = FDir.Write("lib/libZELR07S.so", "first");
  THostSetup::Write(options);
  options.ProgramServerLibrary = FDir.Write("lib2/libZELR07S.so", "second");
  THostSetup::Write(options);  // again, from elsewhere: the earlier link is replaced

  TOrvaneIniS server;
  ASSERT_EQ(server.WorkDLLPaths().size(), 1u);
  EXPECT_EQ(ReadFileText(server.WorkDLLPaths()[0] + "libZELR07S.so"), "second");
}
