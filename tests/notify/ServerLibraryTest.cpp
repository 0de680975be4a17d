// The program's server library run in process: found in the server's package folder, given the
// report's values in the order its kind asks for, its message and failures logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "NotifyFixture.h"

namespace {

// Places two stub libraries in the server's S_PKG folder under the program names ZELX01 (working
// stub) and ZELX02 (copy without the export). No file is made for ZELX03.
class ServerLibraryTest : public NotifyFixture {
 protected:
  void SetUp() override {
    NotifyFixture::SetUp();
    std::filesystem::create_directories(Inst() + "S_PKG");
    // Program ZELX01 is looked up as libZELX01S.so, although the log messages name it ZELX01S.DLL.
    std::filesystem::copy_file(KW_TEST_SVR_STUB, Inst() + "S_PKG/libZELX01S.so");
    std::filesystem::copy_file(KW_TEST_SVR_NOEXPORT, Inst() + "S_PKG/libZELX02S.so");
    // ProductID 7 appears as an argument in both recorded lists below.
    Requester->ProductID = 7;
    Requester->OptionsPacked = true;
  }
  // The stub records the values array argument as the single line "[array]".
  bool Run(const std::string& program, const std::string& kind) {
    Variant values = Variant::ArrayOf({Variant("Y"), Variant("N")});
    return Requester->RunServerLibrary("20261213-0001", program, "202612130001", 1, values, "demo.db", kind,
                                       "RuvariVodivovO.dmReportCounter", "u01", "C01", "PDF");
  }
  // The path the stub writes to, passed to it through KW_STUB_RECORD.
  std::string Record() const { return FDir.Path() + "record.txt"; }
};

// "cr" gets twelve arguments, with the kind written as "CR" and the output format "PDF". "b" gets
// seven, in another order, without kind or format.
TEST_F(ServerLibraryTest, RunsTheLibraryWithTheValuesOfItsKind) {
  struct TCase {
    const char* Kind;
    std::string Arguments;
  } cases[] = {
      {"cr", "20261213-0001\nPDF\nC01\nu01\ndemo.db\n[array]\n1\nCR\n202612130001\n7\n1\n936\n"},
      {"b", "20261213-0001\nC01\nu01\n[array]\ndemo.db\n202612130001\n7\n"},
  };
  ScopedEnv record("KW_STUB_RECORD", Record());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    Requester->MessageTexts.clear();
    // Deleted first so a file left by the previous case cannot make this one pass.
    std::filesystem::remove(Record());
    EXPECT_TRUE(Run("ZELX01", c.Kind));
    EXPECT_EQ(ReadFileText(Record()), c.Arguments);
    // The stub's Message answer must reach MessageTexts.
    EXPECT_NE(Requester->MessageTexts.find("report ready"), std::string::npos) << Requester->MessageTexts;
  }
}

// Three ways to fail: the stub's run returns non-zero, the library lacks GetSvrController, or no
// library file exists. Each returns false and logs the DLL name, and the first also logs the
// stub's own message.
TEST_F(ServerLibraryTest, FailuresAreLoggedAndAnswerFalse) {
  struct TCase {
    const char* Name;
    const char* Program;
    bool StubFails;
    std::vector<std::string> Logged;
  } cases[] = {
      {"the run fails", "ZELX01", true, {"ZELX01S.DLL failed to run the report", "no rows: the company is locked"}},
      {"no export", "ZELX02", false, {"ZELX02S.DLL has no export GetSvrController"}},
      {"no library", "ZELX03", false, {"ZELX03S.DLL"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // optional keeps KW_STUB_FAIL set only for the case that needs it and unsets it at the end of
    // the iteration.
    std::optional<ScopedEnv> fail;
    if (c.StubFails) fail.emplace("KW_STUB_FAIL", "1");
    Requester->MessageTexts.clear();
    EXPECT_FALSE(Run(c.Program, "R"));
    for (const std::string& text : c.Logged)
      EXPECT_NE(Requester->MessageTexts.find(text), std::string::npos) << Requester->MessageTexts;
  }
}

TEST_F(ServerLibraryTest, WorkFoldersAreSearchedInOrder) {
  // A first work folder without the library, a second with a copy that has no export, the package
  // folder with the working library: the first folder holding the file is used.
  FDir.Write("inst/OrvaneS.ini", "[CodePage]\r\nUICodePage=936\r\n[WorkDLLPath]\r\na=bin\r\nb=lib\r\nc=S_PKG\r\n");
  std::filesystem::create_directories(Inst() + "lib");
  std::filesystem::copy_file(KW_TEST_SVR_NOEXPORT, Inst() + "lib/libZELX01S.so");
  // lib holds a file, so the search stops there even though S_PKG has a working library, and the
  // run fails with "has no export".
  EXPECT_FALSE(Run("ZELX01", "R"));
  EXPECT_NE(Requester->MessageTexts.find("has no export"), std::string::npos) << Requester->MessageTexts;
  // With lib emptied the search falls through to S_PKG and the run succeeds.
  std::filesystem::remove(Inst() + "lib/libZELX01S.so");
  Requester->MessageTexts.clear();
  EXPECT_TRUE(Run("ZELX01", "R")) << Requester->MessageTexts;
}

}  // namespace
