/*
 * Checks the in-process library that is registered for two program IDs: the queue class opens a
 * job's report file, and the browser class only navigates to web addresses. The fixture writes a
 * registry file that names the temporary folder's server subfolder as the server path and the
 * built library for both IDs, then installs the local server resolver. Environment variables point
 * at that registry file and at opened.txt, where each open is recorded as a line, so the tests
 * compare that file instead of watching a viewer. KW_REPORT_FOLDER is cleared, so reports are
 * looked up under server/Reports unless a test sets it.
 */
#include <gtest/gtest.h>

#include "ClassRegistry.h"
#include "LocalServerResolver.h"
#include "TestFolders.h"

namespace {

// The registry file names the built library for both program IDs; what would be opened is
// recorded in a file.
class VizidEzudedaDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // FDir.Path() is used as a plain prefix throughout, so it ends with a separator and ServerPath
    // names the server subfolder.
    FDir.Write("registry.reg", std::string("REGEDIT4\n") +
                                   "[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ServerPath\"=\"" + FDir.Path() +
                                   "server\"\n"
                                   "[HKEY_CLASSES_ROOT\\VizidEzudedaD.Class1\\InprocServer32]\n@=\"" KW_QUEUE_LIBRARY "\"\n"
                                   "[HKEY_CLASSES_ROOT\\InternetExplorer.Application\\InprocServer32]\n@=\"" KW_QUEUE_LIBRARY "\"\n");
    LocalServerResolver::Install();
  }
  // Each open is written as one line, so the expected text lists the opened paths, each followed
  // by a newline.
  std::string Opened() const { return ReadFileText(FDir.Path() + "opened.txt"); }
  static Variant Request(const std::string& jobId) {
    // The job array the queue reads: the job id, a second id made of its first eight characters
    // plus "0001", a user and "P", wrapped together with the user and true.
    return Variant::ArrayOf({Variant::ArrayOf({jobId, jobId.substr(0, 8) + "0001", "U01", "P"}), "U01", true});
  }

  ScopedTempDir FDir;
  // Declared after FDir, so FDir's path already exists when these variables are built.
  ScopedEnv FRegistry{"KW_REGISTRY_FILE", FDir.Path() + "registry.reg"};
  ScopedEnv FRecord{"KW_RECORD_OPENED", FDir.Path() + "opened.txt"};
  ScopedEnv FReports{"KW_REPORT_FOLDER", nullptr};
};

TEST_F(VizidEzudedaDTest, OpenReportOpensTheJobsReportFile) {
  std::string pdf = FDir.Write("server/Reports/20240102000001.pdf", "%PDF");
  std::string html = FDir.Write("server/Reports/20240102000002.html", "<html/>");
  DispatchPtr queue = CreateOleObject("VizidEzudedaD.Class1");
  EXPECT_EQ(queue->Call("OpenReport", {Request("20240102000001")}).ToInt(), 0);
  EXPECT_EQ(queue->Call("OpenReport", {Request("20240102000002")}).ToInt(), 0);
  // A PDF report and an HTML report are both opened by job id, whatever the file's extension.
  EXPECT_EQ(Opened(), pdf + "\n" + html + "\n");

  // Refused: an id with no file, non-numeric and empty ids, an id that climbs into another folder,
  // a bare string instead of the array, and an empty array; each answers 1 and opens nothing.
  const Variant refused[] = {Request("20240102000003"), Request("ERROR"), Request(""), Request("../Reports/x"),
                             Variant("20240102000001"), Variant::ArrayOf({})};
  for (const Variant& request : refused) EXPECT_EQ(queue->Call("OpenReport", {request}).ToInt(), 1);
  EXPECT_EQ(Opened(), pdf + "\n" + html + "\n");

  // With KW_REPORT_FOLDER set, reports are looked up directly in that folder rather than under
  // server/Reports.
  ScopedEnv elsewhere("KW_REPORT_FOLDER", FDir.Path() + "other");
  std::string other = FDir.Write("other/20240102000003.pdf", "%PDF");
  EXPECT_EQ(queue->Call("OpenReport", {Request("20240102000003")}).ToInt(), 0);
  EXPECT_EQ(Opened(), pdf + "\n" + html + "\n" + other + "\n");
}

// A periodic job's runs each leave their files; the latest complete run is opened.
TEST_F(VizidEzudedaDTest, OpenReportOpensTheLatestRunOfAPeriodicJob) {
  // Runs carry a -NNNN suffix: the latest complete run's PDF is opened, a later .part file is
  // skipped, and a job id that only shares leading digits is not matched.
  FDir.Write("server/Reports/20240102000007-0001.pdf", "%PDF");
  FDir.Write("server/Reports/20240102000007-0002.html", "<html/>");
  std::string latest = FDir.Write("server/Reports/20240102000007-0002.pdf", "%PDF");
  FDir.Write("server/Reports/20240102000007-0003.pdf.part", "%PD");
  FDir.Write("server/Reports/20240102000077-0009.pdf", "%PDF");
  DispatchPtr queue = CreateOleObject("VizidEzudedaD.Class1");
  EXPECT_EQ(queue->Call("OpenReport", {Request("20240102000007")}).ToInt(), 0);
  EXPECT_EQ(Opened(), latest + "\n");
}

TEST_F(VizidEzudedaDTest, BrowserNavigatesToWebAddressesOnly) {
  DispatchPtr browser = CreateOleObject("InternetExplorer.Application");
  // Window properties set here must read back as they were set.
  browser->Set("Visible", true);
  browser->Set("Width", 1024);
  browser->Set("MenuBar", false);
  EXPECT_EQ(browser->Get("Width").ToInt(), 1024);
  EXPECT_FALSE(browser->Get("MenuBar").ToBool());
  // Only this web address is recorded; each address that is not a web address throws EOleException
  // and records nothing.
  browser->Call("Navigate", {"http://report.example/Server/ReportView.aspx?UserID=U01&CompanyID=A%20B"});
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "--help", ""})
    EXPECT_THROW(browser->Call("Navigate", {address}), EOleException) << address;
  EXPECT_EQ(Opened(), "http://report.example/Server/ReportView.aspx?UserID=U01&CompanyID=A%20B\n");
}

TEST_F(VizidEzudedaDTest, UnknownClassOfTheLibraryIsRefused) {
  // Rewrites the registry so the library is named for an ID it does not implement, and creating
  // that object must throw.
  FDir.Write("registry.reg", "REGEDIT4\n[HKEY_CLASSES_ROOT\\Vizid.Other\\InprocServer32]\n@=\"" KW_QUEUE_LIBRARY "\"\n");
  EXPECT_THROW(CreateOleObject("Vizid.Other"), EOleException);
}

}  // namespace
