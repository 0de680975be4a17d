/*
 * Supplies the plug-in tests' environment: paths to built files under KW_BINARY_DIR, self-removing
 * temporary folders, and installations made by filling a demo company database and then running
 * kwhost setup. RunProgram runs a command through the shell with stdout and stderr sent to files
 * in its own temporary folder, then reads them back with the exit status. RunScenario writes the
 * scenario JSON to another temporary folder, runs kwhost on it and parses stdout as the report.
 * Both folders are removed when the calls return. FreeLoopbackPort asks the kernel for an unused
 * loopback port.
 */
#include "PluginFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TCompanyStore.h"
#include "TDemoCompany.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Single-quote shell quoting. Each quote becomes '\'' (close, escaped quote, reopen), so it's
// becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

}  // namespace

std::string BuildFile(const std::string& name) {
  const char* binary = std::getenv("KW_BINARY_DIR");
  // Throws when KW_BINARY_DIR is unset rather than building a relative path.
  if (!binary) throw std::runtime_error("KW_BINARY_DIR is not set");
  return std::string(binary) + "/bin/" + name;
}

TTempFolder::TTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kwplugin-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  FPath = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(FPath, ignored);
}

TInstallation::TInstallation(const std::string& serverAddress, int port) {
  {
    // The store lives in its own block, so it is closed before kwhost setup opens the same
    // database.
    TCompanyStore store(Database(), true);
    TDemoCompany::Options options;
    options.Orders = 40;
    TDemoCompany(options).Fill(store);
  }
  TProgramRun setup = RunProgram(BuildFile("kwhost"), {"setup", "--folder", Folder(), "--database", Database(),
                                                       "--registry", Registry(), "--server", serverAddress, "--port",
                                                       std::to_string(port)});
  if (setup.Status != 0) throw std::runtime_error("kwhost setup failed: " + setup.Errors);
}

// Overwrites any earlier value, so the last installation used in the process wins.
void TInstallation::UseInThisProcess() const { setenv("KW_REGISTRY_FILE", Registry().c_str(), 1); }

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
  TTempFolder temp;
  std::string command = Quoted(program);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  // Separate files keep stdout (the JSON report for kwhost) apart from error text.
  command += " >" + Quoted(temp.Path() + "/out") + " 2>" + Quoted(temp.Path() + "/err");
  int status = std::system(command.c_str());
  TProgramRun run;
  // A normal exit gives its code, and a signal gives 128 plus the signal number, so SIGKILL reads
  // as 137.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.Output = ReadAll(temp.Path() + "/out");
  run.Errors = ReadAll(temp.Path() + "/err");
  return run;
}

TScenarioRun RunScenario(const TInstallation& installation, const nlohmann::json& scenario, const std::string& plugin,
                         const std::vector<std::string>& options) {
  TTempFolder temp;
  std::string file = temp.Path() + "/scenario.json";
  // The temporary stream is flushed and closed at the end of this statement, before kwhost reads
  // the file.
  std::ofstream(file) << scenario.dump();
  std::vector<std::string> args = {"run", "--plugin", plugin.empty() ? BuildFile("libZELR07C.so") : plugin,
                                   "--scenario", file, "--registry", installation.Registry()};
  args.insert(args.end(), options.begin(), options.end());
  TProgramRun run = RunProgram(BuildFile("kwhost"), args);
  TScenarioRun result{run.Status, nlohmann::json(), run.Errors};
  // Parsing without exceptions turns non-JSON output into a discarded value, which tests check
  // with is_discarded.
  result.Report = nlohmann::json::parse(run.Output, nullptr, false);
  return result;
}

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose, and getsockname reads the chosen port back.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    throw std::runtime_error("no free port");
  }
  close(fd);
  return ntohs(address.sin_port);
}
