// The exports of the download library: the stamp comparison, the download over libcurl (into a
// temporary file beside the zip file, renamed over it once complete) and the unpacking.
#include "KWDownLoad.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "TZipExtractor.h"

namespace {

// The connect limit is fixed; TimeoutOf gives the whole-download limit.
constexpr long ConnectTimeoutSeconds = 15;
constexpr long DefaultTimeoutSeconds = 60;

class EDownLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Cuts the text to size - 1 bytes plus the NUL; a null buffer or size 0 is left alone.
void CopyText(const std::string& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// Reads "YYYY-MM-DD hh:nn[:ss]" (or with "/" or "." in the date) as a local time.
std::optional<time_t> ReadStamp(const char* stamp) {
  // No stamp means no replacement: CompareFileToDown then answers false.
  if (!stamp) return std::nullopt;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char s1 = 0, s2 = 0;
  // The date fields and both separators come first, and the time is optional. "2024-05-01" gives n
  // = 5 and midnight, "2024-05-01 10:30" gives n = 7 with second 0, and all eight fields give n =
  // 8.
  int n = std::sscanf(stamp, " %4d%c%2d%c%2d %2d:%2d:%2d", &year, &s1, &month, &s2, &day, &hour, &minute, &second);
  // Both separators must match and be one of "-", "/" or "."; "2024-05/01" is refused.
  if (n < 5 || s1 != s2 || std::strchr("-/.", s1) == nullptr) return std::nullopt;
  // n = 6 means an hour was read without its minutes, as in "2024-05-01 10", which is refused
  // rather than guessed.
  if (n == 6) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
      minute < 0 || second < 0 || year < 1970)
    return std::nullopt;
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // -1 lets mktime decide whether daylight saving applies at that local time.
  parts.tm_isdst = -1;
  time_t when = std::mktime(&parts);
  // mktime answers -1 when the time cannot be represented.
  if (when == static_cast<time_t>(-1)) return std::nullopt;
  return when;
}

// An http(s) address as it is; "\\host\folder\file" as http://host/folder/file.
std::string DownLoadAddress(const std::string& serverFile) {
  // rfind at position 0 only tests the prefix.
  if (serverFile.rfind("http://", 0) == 0 || serverFile.rfind("https://", 0) == 0) return serverFile;
  if (serverFile.rfind("\\\\", 0) == 0) {
    std::string address = "http://" + serverFile.substr(2);
    for (char& c : address)
      if (c == '\\') c = '/';
    return address;
  }
  throw EDownLoadError("The server file " + serverFile + " is no http address or network name");
}

// "30" gives 30. Empty text, "30s" (end not at the NUL), "0", a negative value, or 86400 and above
// all give 60.
long TimeoutOf(const char* text) {
  if (!text || !*text) return DefaultTimeoutSeconds;
  char* end = nullptr;
  long seconds = std::strtol(text, &end, 10);
  return (*end == '\0' && seconds > 0 && seconds < 24 * 3600) ? seconds : DefaultTimeoutSeconds;
}

// fwrite answers whole items, multiplied back into bytes. A short write answers less than libcurl
// handed over, and libcurl then stops with a write error.
size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

// Downloads into the file; answers the HTTP status.
long Fetch(const std::string& address, FILE* file, long timeoutSeconds) {
  // The static runs curl_global_init once per process; a failure is remembered for later calls.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (started != CURLE_OK) throw EDownLoadError("The HTTP library cannot start");
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw EDownLoadError("The HTTP library cannot start");
  char curlError[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, address.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Turns a 4xx or 5xx answer into CURLE_HTTP_RETURNED_ERROR instead of writing the error page
  // into the file.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, file);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
  CURLcode result = curl_easy_perform(c);
  // Read before the checks so the HTTP error message can quote it.
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (result == CURLE_HTTP_RETURNED_ERROR)
    throw EDownLoadError("The server answered HTTP status " + std::to_string(status) + " for " + address);
  if (result == CURLE_OPERATION_TIMEDOUT) throw EDownLoadError("The download of " + address + " took too long");
  if (result != CURLE_OK)
    throw EDownLoadError("Cannot download " + address + ": " + (curlError[0] ? curlError : curl_easy_strerror(result)));
  return status;
}

// Downloads into a temporary file beside the target and renames it over the target.
void DownLoadTo(const std::string& address, const std::string& target, long timeoutSeconds, int* status, int* bytes) {
  // The temporary file sits in the target's folder, so the final rename stays on one file system
  // and replaces the zip in one step.
  std::string temporary = target + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) throw EDownLoadError("Cannot write " + target + ": " + std::strerror(errno));
  // fdopen takes over fd; fd must be closed by hand only when fdopen fails.
  std::unique_ptr<FILE, int (*)(FILE*)> file(fdopen(fd, "wb"), std::fclose);
  if (!file) {
    close(fd);
    std::remove(temporary.c_str());
    throw EDownLoadError("Cannot write " + target);
  }
  try {
    long code = Fetch(address, file.get(), timeoutSeconds);
    if (status) *status = static_cast<int>(code);
    // ftell also counts bytes still in stdio's buffer, so it gives the full size before the flush.
    long size = std::ftell(file.get());
    // fclose gets the released pointer so the unique_ptr does not close the file again; fsync puts
    // the data on disk before the rename makes it visible.
    if (std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0 || std::fclose(file.release()) != 0)
      throw EDownLoadError("Cannot write " + target + ": " + std::strerror(errno));
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
      throw EDownLoadError("Cannot replace " + target + ": " + std::strerror(errno));
    if (bytes) *bytes = size > INT_MAX ? INT_MAX : static_cast<int>(size);
  } catch (...) {
    // Closes the file if it is still held (it is null once released), removes the temporary name,
    // then rethrows.
    file.reset();
    std::remove(temporary.c_str());
    throw;
  }
}

}  // namespace

// A missing local file (ENOENT) must be fetched; any other stat failure answers false. Otherwise
// the answer is true only when the modification time is strictly earlier, so equal times answer
// false.
extern "C" bool CompareFileToDown(const char* modifyStamp, const char* localFile) {
  try {
    std::optional<time_t> stamp = ReadStamp(modifyStamp);
    if (!stamp || !localFile || !*localFile) return false;
    struct stat info;
    if (stat(localFile, &info) != 0) return errno == ENOENT;
    return info.st_mtime < *stamp;
  } catch (...) {
    return false;
  }
}

extern "C" bool KWDownLoadFileEx(int, const char*, const char*, const char* timeoutSeconds, const char* serverFile,
                                 const char* localZip, int* status, char* message, size_t messageSize, int* bytes,
                                 unsigned char) {
  // Cleared first so a success leaves an empty message.
  CopyText("", message, messageSize);
  try {
    if (!serverFile || !*serverFile) throw EDownLoadError("No server file given");
    if (!localZip || !*localZip) throw EDownLoadError("No local file given");
    // The address and timeout are worked out before any temporary file is made, so an unusable
    // server name leaves nothing behind.
    DownLoadTo(DownLoadAddress(serverFile), localZip, TimeoutOf(timeoutSeconds), status, bytes);
    return true;
  } catch (const std::exception& e) {
    CopyText(e.what(), message, messageSize);
  } catch (...) {
    CopyText("The download failed", message, messageSize);
  }
  return false;
}

extern "C" bool UnZipFilesOrDir(const char* zipFile, const char* targetFolder, char* message, size_t messageSize,
                                int* count) {
  CopyText("", message, messageSize);
  try {
    // EZipError is used here too, so these messages read like the extractor's own.
    if (!zipFile || !*zipFile) throw EZipError("No archive given");
    if (!targetFolder || !*targetFolder) throw EZipError("No target folder given");
    // The extractor checks every entry before writing, so a refused archive writes no file and
    // leaves count unset.
    int files = TZipExtractor(zipFile).ExtractTo(targetFolder);
    if (count) *count = files;
    return true;
  } catch (const std::exception& e) {
    CopyText(e.what(), message, messageSize);
  } catch (...) {
    CopyText("The archive cannot be unpacked", message, messageSize);
  }
  return false;
}
