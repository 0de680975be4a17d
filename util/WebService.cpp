/*
 * Calls a web service through an outside library. A unique answer-file name is made, the library
 * is loaded for this call alone, and its export writes the answer into that file. The file's lines
 * are returned with CR LF line ends. TAnswerFile removes the file on every exit path, exceptions
 * included.
 */
#include "WebService.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "DateTime.h"
#include "DynamicLibrary.h"
#include "Format.h"
#include "Text.h"
#include "UtilDialogs.h"
#include "ValueText.h"

namespace {

using TCallWebServiceFx = int(const char* address, const char* method, const char* request, const char* answerFile,
                              char* error, size_t errorSize, int timeoutSeconds);

// Removes the file when it goes.
class TAnswerFile {
 public:
  explicit TAnswerFile(std::string name) : FName(std::move(name)) {}
  // Removal is attempted even when the library never created the file; the result of std::remove
  // is ignored.
  ~TAnswerFile() { std::remove(FName.c_str()); }
  TAnswerFile(const TAnswerFile&) = delete;
  TAnswerFile& operator=(const TAnswerFile&) = delete;
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

// The file's lines (ended by CR LF, LF or CR) joined with CR LF.
std::string ReadLines(const std::string& fileName) {
  std::ifstream stream(fileName, std::ios::binary);
  if (!stream) throw EWebServiceError("The answer file " + fileName + " cannot be read");
  std::string text((std::istreambuf_iterator<char>(stream)), {});
  std::string joined;
  for (size_t at = 0; at < text.size();) {
    // Each CR, LF or CR LF ends one line, and a final line end adds nothing. For example,
    // "a\rb\n\nc" gives "a\r\nb\r\n\r\nc".
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    if (at > 0) joined += "\r\n";
    joined.append(text, at, end - at);
    at = end;
    if (at < text.size() && text.compare(at, 2, "\r\n") == 0)
      at += 2;
    else if (at < text.size())
      ++at;
  }
  return joined;
}

}  // namespace

std::string WebServiceAnswerFileName() {
  // Atomic, so threads calling at the same moment still get distinct numbers.
  static std::atomic<unsigned> counter{0};
  DateTimeParts t = DecodeDateTime(Now());
  // Zero-padded fields give a 17-digit stamp that sorts in time order.
  std::string stamp = Format("%.4d%.2d%.2d%.2d%.2d%.2d%.3d",
                             {t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.MilliSecond});
  return GetTempDirectory() + "~Norel_" + stamp + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++) +
         ".tmp";
}

std::string LastCommandLineArgument() {
  // The arguments are stored NUL-separated with a trailing NUL. After that NUL is dropped, the
  // text after the last one is the last argument. With only the program name, or an unreadable
  // file, no NUL remains and the result is empty.
  std::ifstream stream("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(stream)), {});
  if (!all.empty() && all.back() == '\0') all.pop_back();
  size_t start = all.rfind('\0');
  if (start == std::string::npos) return {};
  return all.substr(start + 1);
}

std::string CallWebService(std::string_view address, std::string_view method, std::string_view request,
                           int timeoutSeconds) {
  TAnswerFile answer(WebServiceAnswerFileName());
  std::unique_ptr<DynamicLibrary> library;
  try {
    // A failed load is swallowed, so the call returns empty below.
    library = std::make_unique<DynamicLibrary>("CallWebService.dll");
  } catch (const EDynamicLibraryError&) {
  }
  // Checked before the export lookup, so the pause also happens when the library is missing.
  if (SameText(LastCommandLineArgument(), "T"))
    ShowNotice("跟踪测试中断!可在此时设置Dll之Modules。点\"OK\"继续。");
  auto* call = library ? library->Function<TCallWebServiceFx>("CallWebServiceFx") : nullptr;
  if (!call) return {};
  char error[1024] = {};
  // The std::string copies give each view a terminating NUL. A false result raises with the
  // library's message when it wrote one, otherwise with a generic text.
  if (!call(std::string(address).c_str(), std::string(method).c_str(), std::string(request).c_str(),
            answer.Name().c_str(), error, sizeof error, timeoutSeconds))
    throw EWebServiceError(error[0] ? error : "The web-service call failed");
  return ReadLines(answer.Name());
}
