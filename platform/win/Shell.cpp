#include "Shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "FilePath.h"
#include "Text.h"

namespace {

// The opener's full name found on $PATH, or empty.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (true) {
    size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    if (!folder.empty()) {
      std::string candidate = IncludeTrailingSlash(folder) + "xdg-open";
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

bool RunShellVerb(std::string_view verb, std::string_view target) {
  if (!SameText(verb, "open") || target.empty()) return false;
  std::string opener = FindOpener();
  if (opener.empty()) return false;
  std::string argument(target);
  // The opener runs detached (child of a child that ends at once), so nothing waits for it
  // and it leaves no zombie behind. The target goes as one argument, never through a shell.
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      char* argv[] = {opener.data(), argument.data(), nullptr};
      execv(opener.c_str(), argv);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}
