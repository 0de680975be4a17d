/*
 * Writes alert lines for people to read. Module alerts go to per-period files under a chosen base
 * folder, and exception reports go to one daily file under the installation folder. Each line is
 * appended through AppendLogLine, which tries <base>/Log/ and then the user's state folder. The
 * public writers catch exceptions and answer false.
 */
#include "AlertLog.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <memory>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "DateTime.h"
#include "EDBEngineError.h"
#include "FilePath.h"
#include "Format.h"
#include "SettingsKey.h"
#include "SystemInfo.h"
#include "Text.h"

namespace {

bool AppendTo(const std::string& folder, const std::string& fileName, std::string_view line) {
  if (!ForceDirectories(folder)) return false;
  // Binary mode writes the CR LF below exactly as given, and append mode keeps earlier lines.
  std::ofstream stream(folder + fileName, std::ios::binary | std::ios::app);
  if (!stream) return false;
  stream << line << "\r\n";
  // Flushing before the check reports a failed write as false, instead of losing it when the
  // stream closes.
  stream.flush();
  return static_cast<bool>(stream);
}

// Writes under <base>/Log/, or under the user's state folder when that fails.
bool AppendLogLine(const std::string& baseFolder, const std::string& fileName, std::string_view line) {
  // An empty base skips straight to the user's state folder.
  std::string base = IncludeTrailingSlash(ToPosixPath(baseFolder));
  if (!base.empty() && AppendTo(base + "Log/", fileName, line)) return true;
  return AppendTo(UserStateFolder() + "Log/", fileName, line);
}

std::string ExceptionReportFolder() {
  std::string folder = AlertInstallFolder();
  return folder.empty() ? TempFolder() : folder;
}

std::string ClassName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // Status 0 means the name was demangled; the buffer is released with free, and otherwise the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : mangled;
}

std::string ErrorLine(const char* kind, int index, int code, std::string_view message) {
  // %.2d pads the index: index 1, code 17 and message "x" give "EDBEngineError Error 01: Code: 17,
  // Message: x".
  return Format(std::string(kind) + " Error %.2d: Code: %d, Message: %s", {index, code, std::string(message)});
}

// The lines describing the error, by its kind.
std::vector<std::string> ErrorLines(const std::exception& error) {
  if (auto* db = dynamic_cast<const EDBEngineError*>(&error)) {
    std::vector<std::string> lines;
    int index = 0;
    // Sub-errors are numbered from 1. An engine error with none gives no lines, so the count line
    // says 0.
    for (const EDBEngineError::SubError& sub : db->Errors())
      lines.push_back(ErrorLine("EDBEngineError", ++index, sub.Code, sub.Message));
    return lines;
  }
  // std::ios_base::failure derives from std::system_error, so it must be tested first or it would
  // be reported as EWin32Error.
  if (auto* io = dynamic_cast<const std::ios_base::failure*>(&error))
    return {ErrorLine("EInOutError", 1, io->code().value(), io->what())};
  if (auto* os = dynamic_cast<const std::system_error*>(&error))
    return {ErrorLine("EWin32Error", 1, os->code().value(), os->what())};
  // Other exceptions give one entry with an embedded CR LF, so it spans two lines in the file.
  return {Format("Exception is %s\r\nMessage %.2d: ", {ClassName(error), 1}) + error.what()};
}

}  // namespace

std::string AlertInstallFolder() {
  std::optional<RegistryKey> key = OpenSettingsKey();
  if (!key) return {};
  std::string folder = key->ReadString("ClientPath");
  return folder.empty() ? key->ReadString("ServerPath") : folder;
}

std::string AlertFileName(std::string_view moduleName, std::string_view period, double now) {
  DateTimeParts t = DecodeDateTime(now);
  std::string stamp;
  if (period == "M")
    stamp = Format("%.4d%.2d", {t.Year, t.Month});
  else if (period == "Y")
    stamp = Format("%.4d", {t.Year});
  else
    stamp = DateToYMDStr(now);
  // The module name is a file name part: keep it inside the Log folder.
  std::string module = ToPosixPath(moduleName);
  // Slashes, after backslashes are turned into slashes, become '_', so a module named "a/b" writes
  // "Alert_a_b_<stamp>.log" inside Log.
  std::replace(module.begin(), module.end(), '/', '_');
  std::string name = "Alert_" + module + "_" + stamp;
  // A dot anywhere in the module name suppresses ".log", so "m.txt" gives "Alert_m.txt_<stamp>".
  if (module.find('.') == std::string::npos) name += ".log";
  return name;
}

bool WriteAlertLogIn(const std::string& baseFolder, std::string_view moduleName, std::string_view text,
                     std::string_view period) {
  try {
    double now = Now();
    DateTimeParts t = DecodeDateTime(now);
    std::string line = Format("[%.4d/%.2d/%.2d %.2d:%.2d:%.2d:%.3d] ",
                              {t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.MilliSecond}) +
                       std::string(text);
    // The same moment stamps both the line and the file name, so a line written at midnight cannot
    // land in the other day's file.
    return AppendLogLine(baseFolder, AlertFileName(moduleName, period, now), line);
  } catch (const std::exception&) {
    return false;
  }
}

bool WriteAlertLog(std::string_view moduleName, std::string_view text, std::string_view period) {
  return WriteAlertLogIn(ProgramFolder(), moduleName, text, period);
}

bool AppendAlertLine(std::string_view text) {
  try {
    double now = Now();
    DateTimeParts t = DecodeDateTime(now);
    std::string fileName = "Alert_ZAZODOdaradide_" + DateToYMDStr(now) + ".log";
    // Unlike module lines, these carry no milliseconds.
    std::string line = Format("[%.4d/%.2d/%.2d %.2d:%.2d:%.2d] ", {t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second}) +
                       std::string(text);
    return AppendLogLine(ExceptionReportFolder(), fileName, line);
  } catch (const std::exception&) {
    return false;
  }
}

void WriteExceptionAlert(const std::exception* error, std::string_view procName, std::string_view programmerMessage) {
  const std::string dashes = "----------------------------------";
  std::string proc = Trim(procName);
  // The emptiness check uses the trimmed name, while the header shows the name as passed.
  AppendAlertLine(dashes + (proc.empty() ? std::string() : " on " + std::string(procName) + " ") + dashes);
  if (error) {
    AppendAlertLine("讯息信息:");
    std::vector<std::string> lines = ErrorLines(*error);
    for (const std::string& line : lines) AppendAlertLine(line);
    AppendAlertLine(Format("ErrorMessage Count: %d", {static_cast<int>(lines.size())}));
  }
  if (!Trim(programmerMessage).empty()) AppendAlertLine("Programer Message: " + std::string(programmerMessage));
}
