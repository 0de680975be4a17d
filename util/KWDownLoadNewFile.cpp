/*
 * Checks a described server file against a local file. When the download library reports the
 * server copy as newer, it downloads the zip into a temporary folder and unzips it into the local
 * file's folder. DownLoadNewFile drives the flow: it reads the description, consults a
 * machine-wide registry switch, runs Update, and turns any exception into errorText plus an alert
 * line. Update refuses network names and wraps the download and the unzip in RunWithRetry, which
 * repeats a step while an interactive user chooses retry.
 */
#include "KWDownLoadNewFile.h"

#include <functional>
#include <stdexcept>

#include "AlertLog.h"
#include "Format.h"
#include "Registry.h"
#include "SystemInfo.h"
#include "TKWDownLoad.h"
#include "Text.h"
#include "UtilDialogs.h"

namespace {

constexpr const char* AlertModule = "KWDownLoadNewFileU";

class EUpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text between `open` and the next `close`; nothing when `open` is missing.
std::optional<std::string> Between(std::string_view text, std::string_view open, std::string_view close) {
  size_t start = text.find(open);
  if (start == std::string_view::npos) return std::nullopt;
  start += open.size();
  size_t end = text.find(close, start);
  // A missing close takes the rest of the text.
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string Item(std::string_view description, std::string_view name) {
  std::string tag(name);
  // The tag form <Name>...</Name> is tried first, then Name = '...'; neither form gives empty.
  if (auto value = Between(description, "<" + tag + ">", "</" + tag + ">")) return *value;
  return Between(description, tag + " = '", "'").value_or("");
}

std::string BareName(std::string_view fileName) {
  size_t slash = fileName.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string FolderOf(std::string_view fileName) {
  size_t slash = fileName.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

bool EndsWithSeparator(std::string_view text) { return !text.empty() && (text.back() == '\\' || text.back() == '/'); }

// A name on another computer, which this program must not overwrite.
bool IsNetworkName(std::string_view fileName) {
  // A "\\" anywhere, or a leading "//", counts as a network name.
  return fileName.find("\\\\") != std::string_view::npos || fileName.starts_with("//");
}

// The switch; nothing when its key is missing.
std::optional<bool> UpgraderSwitch() {
  std::optional<RegistryKey> key = Registry::Load().OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software\\TARN\\Vossmere");
  if (!key) return std::nullopt;
  // Only "1", after trimming, turns the switch on; any other value turns it off.
  return Trim(key->ReadString("GoAhead")) == "1";
}

// Runs the step until it succeeds or the user gives up; raises with the step's text then.
void RunWithRetry(const std::function<bool(std::string& message)>& step, const char* failure,
                  const std::string& localFile, bool interactive) {
  while (true) {
    std::string message;
    if (step(message)) return;
    // The failure format takes the local file first and the step's message second.
    std::string text = Format(failure, {localFile, message});
    // Non-interactive runs raise on the first failure; interactive ones raise only when the user
    // declines to retry.
    if (!interactive || !AskAbortRetry(text)) throw EUpdateError(text);
  }
}

void Update(const TFileDescription& file, const std::string& localFile, bool interactive) {
  TKWDownLoad library;
  // An up-to-date file returns before the network check, so a network name only raises when an
  // update is due.
  if (!library.CompareFileToDown(file.Modify, localFile)) return;
  if (IsNetworkName(localFile)) throw EUpdateError(Format("Net File can't update![%s]", {localFile}));
  TDownLoadNames names = DownLoadNames(file.ServerFolder, localFile, TempFolder());
  // The download must succeed before the unzip runs, since the unzip reads the downloaded zip.
  RunWithRetry([&](std::string& message) { return library.DownLoadFile(names.ServerFile, names.LocalZip, message); },
               "DownLoad new file[%s] failed. %s", localFile, interactive);
  RunWithRetry([&](std::string& message) { return library.UnZipFiles(names.LocalZip, names.TargetFolder, message); },
               "Unzip new file[%s] failed. %s", localFile, interactive);
}

}  // namespace

TFileDescription ReadFileDescription(std::string_view description) {
  TFileDescription file;
  file.Modify = Item(description, "Modify");
  std::string path = Item(description, "Path");
  // The folder is cut at the last backslash, slash or colon and keeps that separator: "a\b.zip"
  // gives "a\".
  size_t end = path.find_last_of("\\/:");
  file.ServerFolder = end == std::string::npos ? std::string() : path.substr(0, end + 1);
  return file;
}

TDownLoadNames DownLoadNames(std::string_view serverFolder, std::string_view localFile, std::string_view tempFolder) {
  std::string bare = BareName(localFile);
  std::string folder = Trim(serverFolder);
  if (!EndsWithSeparator(folder)) folder += "\\";
  std::string temp = Trim(tempFolder);
  if (!EndsWithSeparator(temp)) temp += "/";
  // Example: server "X", local "C:\app\f.exe", temp "T" give "x\f.exe.zip", "T/f.exe.zip" and
  // "C:\app\".
  return {LowerCase(folder + bare) + ".zip", temp + bare + ".zip", FolderOf(localFile)};
}

bool DownLoadNewFile(std::string_view description, const std::string& localFile, bool interactive,
                     std::string& errorText) {
  errorText.clear();
  try {
    TFileDescription file = ReadFileDescription(description);
    std::optional<bool> on = UpgraderSwitch();
    if (!on) {
      WriteAlertLog(AlertModule, "Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH", "D");
      // A missing key is logged and treated as success, with nothing updated.
      return true;
    }
    // A switch that is off returns success without a log line.
    if (!*on) return true;
    Update(file, localFile, interactive);
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
  }
  // Reached only from the catch, with errorText holding the exception's text.
  WriteAlertLog(AlertModule, errorText, "D");
  return false;
}
