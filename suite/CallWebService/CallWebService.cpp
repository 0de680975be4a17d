// The web-service call over libcurl: one POST per call, its body kept in memory up to a bound
// and written to the answer file only when the exchange succeeded, through a temporary file in
// the same folder that is renamed over the answer file once complete.
#include "CallWebService.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The connect limit is fixed; the whole-exchange limit falls back to 60 seconds when the caller
// passes 0 or less.
constexpr long ConnectTimeoutSeconds = 10;
constexpr long DefaultTimeoutSeconds = 60;
// The largest answer accepted: far above any list of portal users.
constexpr size_t MaxAnswerSize = 64 * 1024 * 1024;

// Raised for every expected failure; CallWebServiceFx copies its text into the caller's error
// buffer.
class ECallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Filled by Collect during the transfer; TooLarge tells a size refusal apart from other transfer
// errors.
struct TAnswer {
  std::string Body;
  bool TooLarge = false;
};

// libcurl's write callback appends each chunk, or answers 0 once the body would pass 64 MiB, which
// makes libcurl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<TAnswer*>(user);
  size_t bytes = size * count;
  if (answer->Body.size() + bytes > MaxAnswerSize) {
    answer->TooLarge = true;
    return 0;
  }
  answer->Body.append(data, bytes);
  return bytes;
}

// The function-local static runs curl_global_init once per process, on the first call; a failed
// start is remembered and raised again on every later call.
void InitCurlOnce() {
  static const CURLcode status = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (status != CURLE_OK) throw ECallError("The HTTP library cannot start");
}

std::string Post(const char* address, const char* method, const char* request, int timeoutSeconds) {
  InitCurlOnce();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw ECallError("The HTTP library cannot start");
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
  // curl_slist_append answers the list's head, which is the same pointer once the list exists;
  // releasing before reset keeps reset from freeing that very list. When the append fails, the old
  // list stays owned and is freed on the throw.
  auto addHeader = [&headers](const std::string& line) {
    curl_slist* list = curl_slist_append(headers.get(), line.c_str());
    if (!list) throw std::bad_alloc();
    headers.release();
    headers.reset(list);
  };
  addHeader("Content-Type: text/xml; charset=utf-8");
  // The method name goes into a header line: a line break in it would add headers of its own.
  if (std::strpbrk(method, "\r\n")) throw ECallError("The method name holds a line break");
  addHeader(std::string("SOAPAction: \"") + method + "\"");

  TAnswer answer;
  char curlError[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, address);
  // Only http and https are allowed, for the first address and for every redirect, so neither can
  // switch to another scheme.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // libcurl reads the request from the caller's buffer during curl_easy_perform, with the length
  // given explicitly up to the NUL.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, request);
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(std::strlen(request)));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds) : DefaultTimeoutSeconds);
  // Keeps libcurl from using signals for its timeouts, which matters in a multi-threaded host.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);

  CURLcode result = curl_easy_perform(c);
  // Checked before the result: Collect's refusal shows up as a write error, and this gives the
  // real reason.
  if (answer.TooLarge) throw ECallError("The answer of " + std::string(address) + " is larger than 64 MiB");
  if (result == CURLE_OPERATION_TIMEDOUT)
    throw ECallError("The web service " + std::string(address) + " did not answer in time (" +
                     (curlError[0] ? curlError : curl_easy_strerror(result)) + ")");
  if (result != CURLE_OK)
    throw ECallError("The web service " + std::string(address) + " cannot be reached: " +
                     (curlError[0] ? curlError : curl_easy_strerror(result)));
  // Reached only when the transfer itself worked; a status outside 200 to 299, such as 404 or 500,
  // still fails here.
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299)
    throw ECallError("The web service " + std::string(address) + " answered HTTP status " + std::to_string(status));
  return std::move(answer.Body);
}

// Writes the text to a new file beside the answer file and renames it over the answer file.
void WriteAnswer(const std::string& fileName, const std::string& text) {
  // mkstemp fills the six X's and creates the file exclusively. Because the file sits in the same
  // folder, the rename replaces the answer file in one step.
  std::string temporary = fileName + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) throw ECallError("The answer file " + fileName + " cannot be written: " + std::strerror(errno));
  bool written = true;
  // write may write less than asked: the loop resumes at done, retries on EINTR, and stops on 0 or
  // an error. An empty answer skips the loop and still yields an empty file.
  for (size_t done = 0; done < text.size() && written;) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // close's result counts too, since some write errors are only reported when the file is closed.
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), fileName.c_str()) != 0) {
    // errno is saved before remove can change it, so the message names the write or rename
    // failure.
    int cause = errno;
    std::remove(temporary.c_str());
    throw ECallError("The answer file " + fileName + " cannot be written: " + std::strerror(cause));
  }
}

// Cuts the text to size - 1 bytes and adds the NUL: with size 8 and a 20-byte text, 7 bytes are
// copied. A null buffer or size 0 writes nothing.
void CopyError(const std::string& text, char* error, size_t size) {
  if (!error || size == 0) return;
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(error, text.data(), length);
  error[length] = '\0';
}

}  // namespace

extern "C" int CallWebServiceFx(const char* address, const char* method, const char* request, const char* answerFile,
                                char* error, size_t errorSize, int timeoutSeconds) {
  // Cleared first so a success leaves an empty text.
  CopyError("", error, errorSize);
  try {
    if (!address || !*address) throw ECallError("No service address given");
    if (!answerFile || !*answerFile) throw ECallError("No answer file given");
    // Post finishes before WriteAnswer starts, so a failed or refused exchange never creates the
    // temporary file. A null method or request is sent as empty text.
    WriteAnswer(answerFile, Post(address, method ? method : "", request ? request : "", timeoutSeconds));
    return 1;
  } catch (const std::exception& e) {
    // Every exception ends here as 0 plus a message; none crosses the C boundary.
    CopyError(e.what(), error, errorSize);
  } catch (...) {
    CopyError("The web-service call failed", error, errorSize);
  }
  return 0;
}
