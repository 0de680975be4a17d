/*
 * Loads the built report server library with dlopen and drives it the way the report form does,
 * checking which files it writes, what it opens and how failures come back. Each test gets a fresh
 * temporary folder with a 200-order demo database, a registry file whose ServerPath names the
 * server folder, and an OrvaneS.ini there that names the database. Environment variables point the
 * library at the registry file, the Reports folder and the opened.txt record. Call takes one
 * controller from GetSvrController, passes the arguments to Execute as a KwVariant, reads Message
 * and then destroys the controller, freeing the variant and the message along the way.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AbiBridge.h"
#include "DateTime.h"
#include "FontCacheLeaks.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TSampleJob.h"
#include "TempFolder.h"
#include "WireCodec.h"
#include "ZELR07S.h"

namespace {

// The library as the report form's server-library call uses it: loaded by file, one controller
// per call, Execute, Message, Destroy.
class ServerLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      // The inner scope closes this store before the library is loaded.
      TCompanyStore store(Folder / "company.db", true);
      TDemoCompany::Options demo;
      demo.Orders = 200;
      demo.Today = EncodeDate(2026, 12, 11);
      TDemoCompany(demo).Fill(store);
    }
    // The server settings: the registry file names the server folder, whose OrvaneS.ini names the database.
    std::filesystem::create_directories(Folder / "server");
    // Folder / "server/" keeps the trailing slash, so ServerPath ends with a separator.
    WriteFile(Folder / "registry.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ServerPath\"=\"" +
                                           Folder / "server/" + "\"\n");
    WriteFile(Folder / "server/OrvaneS.ini", "[DBE Setting]\nMainDBName=" + Folder / "company.db" + "\n");
    setenv("KW_REGISTRY_FILE", (Folder / "registry.reg").c_str(), 1);
    setenv("KW_REPORT_FOLDER", (Folder / "Reports").c_str(), 1);
    setenv("KW_RECORD_OPENED", (Folder / "opened.txt").c_str(), 1);
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here with dlerror's text
    // rather than during a call.
    FLibrary = dlopen(KW_ZELR07S_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(FLibrary, nullptr) << dlerror();
    FGet = reinterpret_cast<KwSvrController* (*)()>(dlsym(FLibrary, "GetSvrController"));
    ASSERT_NE(FGet, nullptr);
  }
  // The library stays loaded: the font libraries it brings keep their caches to the end of the
  // process, and the leak check must still be able to name them.
  void TearDown() override {
    for (const char* name : {"KW_REGISTRY_FILE", "KW_REPORT_FOLDER", "KW_RECORD_OPENED"}) unsetenv(name);
  }

  static void WriteFile(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }

  // Calls the library once; answers Execute's result and the message.
  std::pair<int, std::string> Call(const Variant& args) {
    // A new controller for each call, destroyed once its result and message have been read.
    KwSvrController* controller = FGet();
    KwVariant value;
    KwVariantInit(&value);
    ToKwVariant(args, value);
    int result = controller->Vtbl->Execute(controller, &value);
    KwVariantClear(&value);
    // Message allocates the wide string, which is freed with KwWideStringFree once it has been
    // converted.
    KwWideString message = nullptr;
    controller->Vtbl->Message(controller, &message);
    std::string text = FromKwWideString(message);
    KwWideStringFree(message);
    controller->Vtbl->Destroy(controller);
    return {result, text};
  }

  // Twelve arguments: index 5 holds the values, 7 the kind, 8 a second id made from the job id's
  // first eight characters plus "0001", and 10 the packed flag, where 1 makes a direct query.
  static Variant Args(const std::string& jobId, const std::string& kind, int packed, const Variant& values) {
    return Variant::ArrayOf({Variant(jobId), "", "KWT01", "U001", "KWTDEMO", values, int32_t{1}, Variant(kind),
                             Variant(jobId.substr(0, 8) + "0001"), int32_t{3}, int32_t{packed}, "936"});
  }

  static Variant Values() {
    Variant values = TSampleJob::Build({}).At(2);
    // Value 1 becomes a range that is empty at both ends, so every order qualifies.
    values.At(1) = Variant::ArrayOf({std::string(1, '\x04'), "", ""});
    return values;
  }

  TempFolder Folder;
  void* FLibrary = nullptr;
  KwSvrController* (*FGet)() = nullptr;
};

}  // namespace

TEST_F(ServerLibrary, WritesTheReportEachCallerAsksFor) {
  struct Case {
    const char* Name;
    std::string JobId, Kind;
    int Packed;
    std::vector<std::string> Files;
    bool Opened;
  };
  // A design job writes only the PDF, a web report adds the HTML, and a direct query without a job
  // id opens its report.
  const Case cases[] = {
      {"design: the file the queue manager opens", "20261212000001", "R", 0, {"20261212000001.pdf"}, false},
      {"web report: the page the site shows", "20261212000002", "CR", 0, {"20261212000002.pdf", "20261212000002.html"}, false},
      {"direct query without a job: shown at once", "", "R", 1, {}, true},
  };
  for (const Case& c : cases) {
    auto [result, message] = Call(Args(c.JobId, c.Kind, c.Packed, Values()));
    EXPECT_EQ(result, 0) << c.Name << ": " << message;
    EXPECT_EQ(message, "") << c.Name;
    for (const std::string& file : c.Files) EXPECT_TRUE(std::filesystem::exists(Folder / ("Reports/" + file))) << c.Name;
    // opened.txt exists only when something was opened.
    EXPECT_EQ(std::filesystem::exists(Folder / "opened.txt"), c.Opened) << c.Name;
  }
}

// A direct query shows its report at once: the HTML page is written and opened, and the report
// file is written too when the logged job's output flags ask for one.
TEST_F(ServerLibrary, DirectQueryOpensItsHtmlPageAndWritesWhatTheLoggedJobAsks) {
  struct Case {
    const char* Name;
    int Flags;
    bool Pdf;
  };
  const Case cases[] = {
      {"report file and HTML", 3, true},
      {"report file only: the page is still written to be opened", 1, true},
      {"HTML only", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string jobId;
    {
      Variant job = TSampleJob::Build({});
      Variant env = job.At(0);
      // Element 13 of the job's first entry holds the output flags: 3 asks for both files, 1 for
      // the report file and 2 for HTML; the page is written and opened in every case.
      env.Put(13, int32_t{c.Flags});
      job.Put(0, env);
      TCompanyStore::JobRecord record;
      record.Source = "Request1";
      record.ProgramId = "ZELR07";
      record.CompanyId = "KWT01";
      record.UserId = "U001";
      record.Status = "logged";
      record.JobData = WireCodec().EncodeValue(job);
      // AddJob returns the new job id, and the direct query below names it so that the library
      // finds this logged job.
      jobId = TCompanyStore(Folder / "company.db", false).AddJob("20261212", record);
    }
    // Removed so that each case reads only its own open.
    std::filesystem::remove(Folder / "opened.txt");
    auto [result, message] = Call(Args(jobId, "R", 1, Values()));
    ASSERT_EQ(result, 0) << message;
    const std::string page = Folder / ("Reports/" + jobId + ".html");
    EXPECT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(std::filesystem::exists(Folder / ("Reports/" + jobId + ".pdf")), c.Pdf);
    std::ifstream opened(Folder / "opened.txt");
    std::string target;
    std::getline(opened, target);
    EXPECT_EQ(target, page);
  }
}

TEST_F(ServerLibrary, AFailureComesBackAsItsMessage) {
  Variant badValues = Values();
  // An unknown status value, which the library must refuse with a message that mentions the
  // approval status.
  badValues.At(5) = Variant::ArrayOf({int32_t{7}, "?"});
  struct Case {
    const char* Name;
    Variant Args;
    std::string Message;
  };
  // Every failure answers -1 with a message, and the argument-count message names both 12 and 7 as
  // accepted counts.
  const Case cases[] = {
      {"values of the wrong kind", Args("20261212000003", "R", 0, badValues), "approval status"},
      {"too few arguments", Variant::ArrayOf({"x", "y"}), "Expected 12 or 7 arguments"},
      {"no array", Variant("x"), "not an array"},
  };
  for (const Case& c : cases) {
    auto [result, message] = Call(c.Args);
    EXPECT_EQ(result, -1) << c.Name;
    EXPECT_NE(message.find(c.Message), std::string::npos) << c.Name << ": " << message;
  }
  // The failed job must leave no PDF behind.
  EXPECT_FALSE(std::filesystem::exists(Folder / "Reports/20261212000003.pdf"));
}
