// scheme_list_bench: how long the condition form takes to list one user's saved schemes of one
// program into its scheme panel (LoadTable, the provider's rows, the list items), with the report
// object in process and over TCP on loopback, for 1,000, 10,000 and 100,000 schemes. The rows are
// of the size a real report's schemes have (sixteen controls in the field list). Each figure is
// the median of several listings; a listing the connection refuses is reported with its reason.
// Over TCP it is measured twice: with the wire's default limits, and with limits raised so that
// the whole data packet may travel (what the transport costs when nothing refuses it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "TAppServerListener.h"
#include "TApplication.h"
#include "TCompanyStore.h"
#include "TListItems.h"
#include "TListView.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TfrmBaseGene.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int Repeats = 5;
const char* const User = "bench";
const char* const Program = "ZELR07";

std::string FieldList() {
  std::string fields;
  for (const char* name : {"sp01", "sp02", "sp05"}) fields += std::string(name) + ".style;";
  fields += "rg06.itemindex;cbo03.itemindex;chk04.checked;";
  for (const char* name : {"edNoteID", "edNote1", "edNote2", "edNote3", "edSignInID", "edSignIn1", "edSignIn2",
                           "edSignIn3"})
    fields += std::string(name) + ".text;";
  return fields + "chkNoteEPPrint.checked;chkSignInEPPrint.checked;";
}

std::string ValueText(int i) {
  return "sp_Range\x03" "A" + std::to_string(i) + "\x03" "A" + std::to_string(i + 500) +
         "\r\nsp_Range\x03" "20240101\x03" "20240131\r\nsp_Discrete\x03" "C01\x04" "C02\x04\r\n1\r\n0\r\nTrue\r\n"
         "N01\r\nPrepared by\r\n\r\n\r\nS01\r\nApproved\r\n\r\n\r\nTrue\r\nFalse\r\n";
}

void FillStore(const std::string& path, int count) {
  std::filesystem::remove(path);
  TCompanyStore store(path, true);
  store.BeginBulk();
  const std::string fields = FieldList();
  for (int i = 0; i < count; ++i) {
    TCompanyStore::SchemeRecord scheme;
    scheme.Name = "Scheme " + std::to_string(i);
    scheme.Creator = User;
    scheme.Programme = Program;
    scheme.Fields = fields;
    scheme.Values = ValueText(i);
    scheme.CreateDate = "20240115";
    store.InsertScheme(scheme);
  }
  // Another user's and another program's schemes share the table.
  for (int i = 0; i < count / 10; ++i) {
    TCompanyStore::SchemeRecord other;
    other.Name = "Other " + std::to_string(i);
    other.Creator = "someone";
    other.Programme = Program;
    other.Fields = fields;
    other.Values = ValueText(i);
    other.CreateDate = "20240115";
    store.InsertScheme(other);
  }
  store.CommitBulk();
}

// Median milliseconds of listing the schemes into a form attached to `server`; negative when a
// listing failed (its reason in `failure`).
double MedianListing(TfrmBaseGene& form, int expected, std::string& failure) {
  std::vector<double> times;
  for (int r = 0; r < Repeats; ++r) {
    const auto start = Clock::now();
    const bool listed = form.LoadSchemeList();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!listed || form.lstCondition->GetItems()->Count() != expected) {
      failure = form.MessageTexts.empty() ? "listed " + std::to_string(form.lstCondition->GetItems()->Count()) +
                                                " of " + std::to_string(expected)
                                          : form.MessageTexts;
      return -1;
    }
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

WireLimits RaisedLimits() {
  WireLimits limits;
  limits.MaxFrame = size_t(1) << 30;
  limits.MaxArray = size_t(1) << 24;
  limits.MaxValues = size_t(1) << 24;
  limits.MaxObjects = size_t(1) << 24;
  return limits;
}

TObjectPtr<TfrmBaseGene> NewForm() {
  TObjectPtr<TfrmBaseGene> form(CreateObject<TfrmBaseGene>(nullptr));
  form->UserID = User;
  form->ProgramID = Program;
  return form;
}

double OverTcp(const std::string& path, int count, const WireLimits& limits, std::string& failure) {
  TAppServerListener::Options options;
  options.Port = 0;
  options.Limits = limits;
  TAppServerListener listener(options, [&path](const std::string& name, const TCaller& caller) -> DispatchPtr {
    return name == "RuvariVodivovO.dmReportCounter" ? std::make_shared<TdmReportCounter>(path, caller) : nullptr;
  });
  listener.Start();
  TObjectPtr<TfrmBaseGene> form = NewForm();
  form->MainMidas->SetAddress("127.0.0.1");
  form->MainMidas->SetPort(listener.Port());
  form->MainMidas->SetServerName("RuvariVodivovO.dmReportCounter");
  form->MainMidas->SetLimits(limits);
  form->MainMidas->Open();
  form->ServerObject = Variant(form->MainMidas->AppServer());
  const double median = MedianListing(*form, count, failure);
  form->MainMidas->Close();
  listener.Stop();
  return median;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/kw_scheme_bench_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  setenv("KW_SYSTEM_CODEPAGE", "936", 1);
  setenv("KW_REGISTRY_FILE", (folder + "/none.reg").c_str(), 1);
  setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
  const std::string path = folder + "/company.db";
  std::printf("%10s %16s %16s %16s\n", "schemes", "in process (ms)", "over TCP (ms)", "TCP raised (ms)");
  for (int count : {1000, 10000, 100000}) {
    FillStore(path, count);

    TObjectPtr<TfrmBaseGene> local = NewForm();
    auto server = std::make_shared<TdmReportCounter>(path);
    local->MainMidas->SetAppServer(server);
    local->ServerObject = Variant(DispatchPtr(server));
    std::string localFailure;
    const double inProcess = MedianListing(*local, count, localFailure);

    std::string remoteFailure;
    const double overTcp = OverTcp(path, count, WireLimits(), remoteFailure);
    std::string raisedFailure;
    const double raised = OverTcp(path, count, RaisedLimits(), raisedFailure);

    std::printf("%10d %16.1f %16.1f %16.1f\n", count, inProcess, overTcp, raised);
    if (!localFailure.empty()) std::printf("  in process failed: %s\n", localFailure.c_str());
    if (!remoteFailure.empty()) std::printf("  over TCP failed: %s\n", remoteFailure.c_str());
    if (!raisedFailure.empty()) std::printf("  over TCP with raised limits failed: %s\n", raisedFailure.c_str());
  }
  std::filesystem::remove_all(folder);
  return 0;
}
