/*
 * Submits numbered jobs one at a time over a socket session, and retries each with the same
 * request key until a job identifier comes back. Run drives the loop. Connected reopens the
 * session only when the port it reads is non-zero, then calls ResendLast. Submit drops the session
 * on any exception, so the next pass reconnects. Counts, refusal texts and faults build up for the
 * harness to read once Run has returned.
 */
#include "TCrashClient.h"

#include <optional>
#include <thread>

#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "Text.h"

namespace {

// Refused counts every refusal but keeps only the first five texts, so a server that refuses for a
// long time cannot grow the list.
constexpr size_t RefusalTextsKept = 5;
constexpr auto RetryPause = std::chrono::milliseconds(20);

}  // namespace

TCrashClient::TCrashClient(Options options) : FOptions(std::move(options)) {}

TCrashClient::~TCrashClient() = default;

// The sample job of the user, in its varieties (once, periodic, texts in a code page), made
// unique by its number. It asks for an HTML report only, which runs quickly.
Variant TCrashClient::Job(int number) const {
  TSampleJob::Options options;
  options.UserId = FOptions.UserId;
  // Number 4 is periodic and uses code-page texts, 9 is periodic only, 1 and 7 use code-page texts
  // only, and 0 is neither.
  options.Periodic = number % 5 == 4;
  options.AnsiTexts = number % 3 == 1;
  Variant job = TSampleJob::Build(options);
  job.At(0).Put(13, Variant(int32_t{2}));
  job.At(0).Put(14, Variant(FOptions.KeyPrefix + " job " + std::to_string(number)));
  return job;
}

void TCrashClient::Refused(int& count, const std::string& text) {
  ++count;
  if (FRefusalTexts.size() < RefusalTextsKept) FRefusalTexts.push_back(text);
}

bool TCrashClient::Connected() {
  if (FConnection && FConnection->Connected()) return true;
  FConnection.reset();
  int port = FOptions.Port();
  // Port 0 means the slot's server is being killed or restarted, or a restart failed; no
  // connection is tried until the port changes.
  if (port == 0) return false;
  auto connection = std::make_unique<TSocketConnection>();
  connection->SetAddress("127.0.0.1");
  connection->SetPort(port);
  connection->SetServerName(TdmReportCounter::ProgId);
  connection->SetConnectTimeout(std::chrono::seconds(2));
  connection->SetCallTimeout(std::chrono::seconds(30));
  try {
    connection->OpenSession(FOptions.UserId, "KWT01", "demo-" + LowerCase(FOptions.UserId));
  } catch (const std::exception& e) {
    // Only log-in refusals are counted; any other exception just returns false, and the caller
    // retries after its pause.
    if (std::string(e.what()).find("Log-in refused") != std::string::npos) Refused(FLoginRefusals, e.what());
    return false;
  }
  FConnection = std::move(connection);
  ResendLast();
  // ResendLast may have dropped the session through Submit, in which case this reports no
  // connection and Run tries again later.
  return FConnection != nullptr;
}

std::optional<std::string> TCrashClient::Submit(const Variant& job, const std::string& key) {
  try {
    std::string answer = FConnection->AppServer()->Call("Request", {job, Variant(key)}).ToString();
    if (answer != "ERROR") return answer;
    // The answer stays "ERROR" so Run retries the same key; the description is fetched only to
    // record why the server refused.
    Refused(FRefusals, FConnection->AppServer()->Call("ErrorDescript").ToString());
    return answer;
  } catch (const std::exception&) {
    FConnection.reset();
    return std::nullopt;
  }
}

// The last answered submission, sent again after a reconnection: the server that answers now may
// be a restart of the one that answered then, and must still know the key.
void TCrashClient::ResendLast() {
  if (FAnswered.empty()) return;
  const TCrashVerdict::Acknowledged& last = FAnswered.back();
  std::optional<std::string> answer = Submit(last.Job, last.RequestKey);
  if (!answer || *answer == "ERROR") return;
  if (*answer == last.JobId)
    ++FResent;
  else
    FFaults.push_back("key " + last.RequestKey + " sent again was answered " + *answer + ", first " + last.JobId);
}

void TCrashClient::Run() {
  for (int number = 0; number < FOptions.Jobs; ++number) {
    Variant job = Job(number);
    std::string key = FOptions.KeyPrefix + "-" + std::to_string(number);
    while (true) {
      // Checked before every attempt, so the key cut off is the one in flight; later jobs are
      // never sent and are simply missing from Answered.
      if (std::chrono::steady_clock::now() > FOptions.Deadline || (FOptions.Abort && *FOptions.Abort)) {
        FUnanswered = key;
        return;
      }
      std::optional<std::string> answer;
      // A broken session and an "ERROR" answer both fall through to the pause and a retry with the
      // same key and job.
      if (Connected()) answer = Submit(job, key);
      if (answer && *answer != "ERROR") {
        FAnswered.push_back({FOptions.UserId, key, *answer, job});
        break;
      }
      std::this_thread::sleep_for(RetryPause);
    }
  }
}
