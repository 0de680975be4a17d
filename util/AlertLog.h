#pragma once
// Alert files: plain-text files in a "Log" folder, one line per entry, each stamped with the
// time, CR LF ended, appended with one open-write-close per line. They are read by people only.
// When the Log folder cannot be made or written where it belongs (the program's folder is often
// not writable), the line goes to the same file name under the user's state folder
// (UserStateFolder() + "Log/") rather than being lost. A line that cannot be written there
// either is dropped: the writers answer false and raise nothing.

#include <exception>
#include <string>
#include <string_view>

// Exception-report writer: one line "[date time] text" into
// <base>/Log/Alert_ZAZODOdaradide_YYYYMMDD.log, the base being the registry's ClientPath, else
// its ServerPath, else the temporary folder.
bool AppendAlertLine(std::string_view text);
// A report on an error, line by line through AppendAlertLine: a header naming the procedure,
// the error's lines by its kind (database engine, operating system, input/output, other) with
// their count, and the programmer's message.
void WriteExceptionAlert(const std::exception* error, std::string_view procName, std::string_view programmerMessage);

// Module alert writer: one line "[YYYY/MM/DD hh:nn:ss:zzz] text" into
// <program folder>/Log/Alert_<module>_<stamp>[.log]; the stamp by the period letter: "M"
// YYYYMM, "Y" YYYY, anything else YYYYMMDD.
bool WriteAlertLog(std::string_view moduleName, std::string_view text, std::string_view period);
// The same with another base folder for "Log".
bool WriteAlertLogIn(const std::string& baseFolder, std::string_view moduleName, std::string_view text,
                     std::string_view period);
// The suite's installation folder for alert files: the registry's ClientPath, else its
// ServerPath (as stored); empty when neither is set.
std::string AlertInstallFolder();
// The module alert file's name (without folder) at the given time.
std::string AlertFileName(std::string_view moduleName, std::string_view period, double now);
