/*
 * Checks that the report object can be made by its ProgId alone. The test writes a company
 * database, a settings file naming it, and a registry file giving the server path and the library
 * for the ProgId. It then points the process at that registry, installs the resolver, makes the
 * object, stores a job through it and confirms the job landed in the database. With settings that
 * name no database, creation must fail and the error must say why.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "BuildFolder.h"
#include "ClassRegistry.h"
#include "LocalServerResolver.h"
#include "TCompanyStore.h"
#include "TSampleJob.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"

namespace {

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Points the registry of this process at a file of the test, and back at the end.
class RegistryFile {
 public:
  // Keeps the earlier value, or its absence, so the destructor can restore or unset it.
  explicit RegistryFile(const std::string& path) {
    const char* old = std::getenv("KW_REGISTRY_FILE");
    FOld = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("KW_REGISTRY_FILE", path.c_str(), 1);
  }
  ~RegistryFile() { FOld ? setenv("KW_REGISTRY_FILE", FOld->c_str(), 1) : unsetenv("KW_REGISTRY_FILE"); }

 private:
  std::optional<std::string> FOld;
};

// The library is looked for beside this test program.
std::string ServerLibrary() { return BuildBinFolder() + "/libRuvariVodivovO.so"; }

}  // namespace

TEST(LocalServer, TheRegisteredLibraryServesTheReportObjectOverTheConfiguredDatabase) {
  TempFolder folder;
  {
    TCompanyStore store(folder / "company.db", true);
    store.AddCompany("KWT01", "Test company", "KWTDEMO");
    store.AddUser({"U001", "User", "", "", ""});
  }
  // ServerPath below is the test folder, the folder where this settings file and company.db are
  // written.
  Write(folder / "OrvaneS.ini", "[DBE Setting]\nMainDBName=company.db\n");
  Write(folder / "registry.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ServerPath\"=\"" +
                                     folder.Path() + "/\"\n\n[HKEY_CLASSES_ROOT\\" + TdmReportCounter::ProgId +
                                     "\\InprocServer32]\n@=\"" + ServerLibrary() + "\"\n");
  RegistryFile registry(folder / "registry.reg");
  LocalServerResolver::Install();

  DispatchPtr server = CreateOleObject(TdmReportCounter::ProgId);
  EXPECT_EQ(server->Call("SQLType").ToInt(), TdmReportCounter::SqlTypeSqlite);
  std::string jobId = server->Call("Request", {TSampleJob::Build({})}).ToString();
  ASSERT_NE(jobId, "ERROR") << server->Call("ErrorDescript").ToString();
  EXPECT_TRUE(TCompanyStore(folder / "company.db", false).ReadJob(jobId).has_value());

  EXPECT_THROW(CreateOleObject("Not.Registered"), EOleException);

  // Settings that name no database: the object cannot be made, and the reason says why.
  Write(folder / "OrvaneS.ini", "[DBE Setting]\nMainDBType=SQLITE\n");
  try {
    CreateOleObject(TdmReportCounter::ProgId);
    ADD_FAILURE();
  } catch (const EOleException& e) {
    EXPECT_NE(std::string(e.what()).find("MainDBName"), std::string::npos) << e.what();
  }
  // Clears the installed resolver so later tests in this process do not look names up in this
  // registry file, which lives in this test's temporary folder.
  ClassRegistry::SetResolver({});
}
