/*
 * Runs a throwaway PostgreSQL server in a fresh temporary folder. The constructor creates the
 * folder and calls Start, which runs initdb with trust authentication and user kw, then starts
 * postgres listening only on a Unix socket in that folder and polls until it answers.
 * CreateDatabase adds databases and answers their connection strings. Stop shuts the server down
 * and deletes the folder; the destructor and a failed construction both call it. Under root, the
 * folder and every child process run as nobody.
 */
#include "TPgScratchServer.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

namespace {

// Limits on how long Start polls for the server to answer and how long Stop waits for it to end
// after SIGINT.
constexpr auto StartTimeout = std::chrono::seconds(60);
constexpr auto StopTimeout = std::chrono::seconds(20);

// KW_PG_BIN, when set and non-empty, names the folder of initdb and postgres; otherwise a fixed
// installation path is used.
std::string ProgramFolder() {
  const char* bin = std::getenv("KW_PG_BIN");
  return bin && *bin ? bin : "/usr/lib/postgresql/15/bin";
}

// Answers the last 2000 characters of the log so that error messages carry the server's own
// explanation.
std::string Tail(const std::string& fileName) {
  std::ifstream in(fileName);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Runs argv as user:group with output into logFile; answers the child's process id. With
// `tiedToParent` the child gets SIGINT (a fast shutdown for the server) when this thread ends.
pid_t Spawn(const std::vector<std::string>& argv, uid_t user, gid_t group, const std::string& logFile, bool tiedToParent) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The parent's id is taken before fork so the child can tell whether its parent ended before
  // PR_SET_PDEATHSIG took effect; in that case it exits with 125 instead of running on.
  pid_t parent = ::getpid();
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("Cannot start " + argv[0]);
  if (child > 0) return child;
  int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (log >= 0) {
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
  }
  // A child running as root drops its supplementary groups, then its group, then its user, since
  // after setuid it could no longer change group. It exits with 126 if any step fails.
  if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)) ::_exit(126);
  if (tiedToParent && (::prctl(PR_SET_PDEATHSIG, SIGINT) != 0 || ::getppid() != parent)) ::_exit(125);
  ::execv(args[0], args.data());
  ::_exit(127);
}

// Retries waitpid when a signal interrupts it; answers the exit code, or -1 when the child did not
// exit normally.
int Wait(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits up to `timeout` for the child to end; true when it did.
bool WaitFor(pid_t child, std::chrono::steady_clock::duration timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    // Polls every 20 ms without blocking, so the timeout is kept.
    if (::waitpid(child, nullptr, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

TPgScratchServer::TPgScratchServer() : TPgScratchServer(Options()) {}

// mkdtemp replaces the Xs in place, which is why the pattern is edited through data().
TPgScratchServer::TPgScratchServer(const Options& options) : FBin(ProgramFolder()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kwpg-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder for PostgreSQL");
  FFolder = pattern;
  FUser = ::getuid();
  FGroup = ::getgid();
  try {
    // Under root the data folder is handed to nobody and every child runs as that user.
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody) throw std::runtime_error("PostgreSQL cannot run as root, and there is no user nobody");
      FUser = nobody->pw_uid;
      FGroup = nobody->pw_gid;
      if (::chown(FFolder.c_str(), FUser, FGroup) != 0) throw std::runtime_error("Cannot hand " + FFolder + " to nobody");
    }
    Start(options);
  } catch (...) {
    // Stop also removes the partly made folder before the error is passed on.
    Stop();
    throw;
  }
}

TPgScratchServer::~TPgScratchServer() { Stop(); }

void TPgScratchServer::Start(const Options& options) {
  std::string log = FFolder + "/server.log";
  std::string data = FFolder + "/data";
  pid_t initdb = Spawn({FBin + "/initdb", "-D", data, "-A", "trust", "-U", "kw", "-E", "UTF8", "--locale=C", "--no-sync",
                        "--no-instructions"},
                       FUser, FGroup, log, false);
  if (Wait(initdb) != 0) throw std::runtime_error("initdb failed:\n" + Tail(log));
  // An empty listen_addresses opens no TCP port; -k puts the socket in the temporary folder, which
  // is where Conninfo points.
  std::vector<std::string> argv = {FBin + "/postgres", "-D", data, "-k", FFolder, "-c", "listen_addresses=",
                                   "-c", "max_connections=" + std::to_string(options.MaxConnections),
                                   "-c", "shared_buffers=32MB", "-c", "max_locks_per_transaction=256"};
  // Without Durable, writes are not flushed to disk, trading crash safety for speed.
  if (!options.Durable)
    for (const char* setting : {"fsync=off", "synchronous_commit=off", "full_page_writes=off"})
      argv.insert(argv.end(), {"-c", setting});
  FServer = Spawn(argv, FUser, FGroup, log, true);
  std::string conninfo = Conninfo();
  auto end = std::chrono::steady_clock::now() + StartTimeout;
  while (PQping(conninfo.c_str()) != PQPING_OK) {
    // A server that exits while Start is still polling ends the wait at once with its log, instead
    // of waiting out StartTimeout.
    if (::waitpid(FServer, nullptr, WNOHANG) == FServer) {
      FServer = -1;
      throw std::runtime_error("PostgreSQL stopped at once:\n" + Tail(log));
    }
    if (std::chrono::steady_clock::now() > end) throw std::runtime_error("PostgreSQL did not start:\n" + Tail(log));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Asks for a fast shutdown with SIGINT and kills the server after StopTimeout. Setting FServer to
// -1 means a second call only retries removing the folder.
void TPgScratchServer::Stop() {
  if (FServer > 0) {
    ::kill(FServer, SIGINT);
    if (!WaitFor(FServer, StopTimeout)) {
      ::kill(FServer, SIGKILL);
      ::waitpid(FServer, nullptr, 0);
    }
    FServer = -1;
  }
  std::error_code ignored;
  if (!FFolder.empty()) std::filesystem::remove_all(FFolder, ignored);
}

// A host given as a folder path makes libpq use the Unix socket there; the port selects the
// socket's file name.
std::string TPgScratchServer::Conninfo(const std::string& database) const {
  return "host=" + FFolder + " port=5432 user=kw dbname=" + database + " connect_timeout=10";
}

// Names go into the statement's text (CREATE DATABASE takes no parameters): letters, digits, "_"
// and "-" only.
std::string TPgScratchServer::CreateDatabase(const std::string& name, const std::string& icuLocale) {
  // Both the database name and the locale pass only when every character is a letter, digit,
  // underscore or hyphen.
  for (const std::string& text : {name, icuLocale})
    for (char c : text)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
        throw std::invalid_argument("Not a database or locale name: " + text);
  std::string sql = "CREATE DATABASE \"" + name + "\"";
  // An ICU locale needs template0 as the template.
  if (!icuLocale.empty()) sql += " TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE '" + icuLocale + "'";
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(Conninfo().c_str()), &PQfinish);
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), &PQclear);
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
    throw std::runtime_error("Cannot make the database " + name + ": " + PQerrorMessage(conn.get()));
  return Conninfo(name);
}
