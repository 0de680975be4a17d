// scheme_list_bench: how long the condition form takes to list one user's saved schemes of one
// program into its scheme panel (LoadTable, the light list of names and dates, the list items),
// with the report object in process and over TCP on loopback, for 1,000, 10,000 and 100,000
// schemes, and whether 10,000 are listed within 50 ms. The rows are of the size a real report's
// schemes have (sixteen controls in the field list). Each figure is the median of several
// listings. A listing over TCP whose answer the wire refuses is reported as such. For comparison
// the whole listing, texts and all, as the form reads it from a server without the light list.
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
#include "Dispatch.h"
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

// A report object without the light list, as an older server is: the form lists its schemes
// whole.
class TWholeListServer : public DispatchObject {
 public:
  explicit TWholeListServer(std::shared_ptr<TdmReportCounter> server) : FServer(std::move(server)) {
    Method("LoadTable", [this](std::span<Variant> args) { return FServer->Invoke("LoadTable", InvokeKind::Method, args); });
    Method("AS_GetRecords", [this](std::span<Variant> args) {
      if (VarToStr(Arg(args, 0)) != TdmReportCounter::SchemeProvider) throw EOleException("Unknown provider");
      return FServer->Invoke("AS_GetRecords", InvokeKind::Method, args);
    });
  }

 private:
  std::shared_ptr<TdmReportCounter> FServer;
};

TObjectPtr<TfrmBaseGene> NewForm() {
  TObjectPtr<TfrmBaseGene> form(CreateObject<TfrmBaseGene>(nullptr));
  form->UserID = User;
  form->ProgramID = Program;
  return form;
}

double OverTcp(const std::string& path, int count, std::string& failure) {
  TAppServerListener::Options options;
  options.Port = 0;
  TAppServerListener listener(options, [&path](const std::string& name, const TCaller& caller) -> DispatchPtr {
    return name == "RuvariVodivovO.dmReportCounter" ? std::make_shared<TdmReportCounter>(path, caller) : nullptr;
  });
  listener.Start();
  TObjectPtr<TfrmBaseGene> form = NewForm();
  form->MainMidas->SetAddress("127.0.0.1");
  form->MainMidas->SetPort(listener.Port());
  form->MainMidas->SetServerName("RuvariVodivovO.dmReportCounter");
  form->MainMidas->Open();
  form->ServerObject = Variant(form->MainMidas->AppServer());
  const double median = MedianListing(*form, count, failure);
  form->MainMidas->Close();
  listener.Stop();
  return median;
}

double InProcess(const std::shared_ptr<Dispatch>& server, int count, std::string& failure) {
  TObjectPtr<TfrmBaseGene> form = NewForm();
  form->MainMidas->SetAppServer(server);
  form->ServerObject = Variant(DispatchPtr(server));
  return MedianListing(*form, count, failure);
}

// The figure, or what kept the listing from completing.
std::string Figure(double ms, const std::string& failure) {
  if (failure.empty()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
  }
  return failure.find("exceeds the limit") != std::string::npos ? "too large" : "failed";
}

void Explain(const char* where, int count, const std::string& failure) {
  if (failure.empty()) return;
  if (failure.find("exceeds the limit") != std::string::npos)
    std::printf("  %s, %d schemes: answer exceeds the frame limit (%s)\n", where, count, failure.c_str());
  else
    std::printf("  %s, %d schemes failed: %s\n", where, count, failure.c_str());
}

}  // namespace

int main() {
  char pattern[] = "/tmp/kw_scheme_bench_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  setenv("KW_SYSTEM_CODEPAGE", "936", 1);
  setenv("KW_REGISTRY_FILE", (folder + "/none.reg").c_str(), 1);
  setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
  const std::string path = folder + "/company.db";
  std::printf("Listing one user's schemes of one program into the scheme panel (median of %d, ms)\n", Repeats);
  std::printf("%10s %12s %12s %14s %18s\n", "schemes", "in process", "over TCP", "TCP per 1,000",
              "whole, in process");
  std::string goal;
  for (int count : {1000, 10000, 100000}) {
    FillStore(path, count);
    auto server = std::make_shared<TdmReportCounter>(path);
    std::string localFailure;
    const double local = InProcess(server, count, localFailure);
    std::string wholeFailure;
    const double whole = InProcess(std::make_shared<TWholeListServer>(server), count, wholeFailure);
    std::string remoteFailure;
    const double remote = OverTcp(path, count, remoteFailure);
    const std::string perThousand = remoteFailure.empty() ? Figure(remote * 1000 / count, {}) : "-";
    std::printf("%10d %12s %12s %14s %18s\n", count, Figure(local, localFailure).c_str(),
                Figure(remote, remoteFailure).c_str(), perThousand.c_str(), Figure(whole, wholeFailure).c_str());
    Explain("in process", count, localFailure);
    Explain("over TCP", count, remoteFailure);
    Explain("whole, in process", count, wholeFailure);
    if (count != 10000) continue;
    const auto verdict = [](double ms, const std::string& failure) {
      if (!failure.empty()) return Figure(ms, failure) + ", missed";
      return Figure(ms, failure) + (ms <= 50.0 ? " ms, met" : " ms, missed");
    };
    goal = "Goal, 10,000 schemes within 50 ms: in process " + verdict(local, localFailure) + "; over TCP " +
           verdict(remote, remoteFailure);
  }
  std::printf("%s\n", goal.c_str());
  std::filesystem::remove_all(folder);
  return 0;
}
