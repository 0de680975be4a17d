/*
 * Unpacks a zip archive through libzip in two passes. CheckedEntries first reads every entry's
 * stat and Unix attributes and turns each name into safe parts, refusing the archive on the first
 * bad entry. Only then does ExtractTo open the target folder and hand each entry to WriteFile.
 * WriteFile walks down from a duplicate of the root descriptor one folder at a time, then writes
 * the file under a temporary name in its final folder before renaming it. TFd owns every
 * descriptor so a throw closes them, and zip_close closes the archive when the extractor goes.
 */
#include "TZipExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// A file descriptor closed when it goes.
class TFd {
 public:
  // Takes ownership of fd; a negative fd means none and is never closed.
  explicit TFd(int fd) : FFd(fd) {}
  TFd(TFd&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  // Swapping hands the old descriptor to other, whose destructor closes it; WriteFile relies on
  // this to step into the next folder.
  TFd& operator=(TFd&& other) noexcept {
    std::swap(FFd, other.FFd);
    return *this;
  }
  ~TFd() {
    if (FFd >= 0) close(FFd);
  }
  int Get() const { return FFd; }

 private:
  int FFd;
};

// Takes the text before zip_error_fini releases the error's resources.
std::string ZipErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Reads errno at once, so it must be called right after the failing system call.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// The folder below `parent`, made when missing, opened without following a symbolic link.
TFd OpenSubFolder(int parent, const std::string& name, const std::string& shown) {
  // EEXIST is accepted so existing folders are reused; the openat below decides whether the name
  // really is a folder.
  if (mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) throw EZipError(SystemError("Cannot make folder " + shown));
  // The open fails when the name is a symbolic link or a file, so a planted link cannot redirect
  // later writes.
  int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw EZipError(SystemError("Cannot open folder " + shown + " (a link or a file?)"));
  return TFd(fd);
}

// Builds the name shown in messages: {"a","b.txt"} gives "a/b.txt".
std::string Joined(const std::vector<std::string>& parts) {
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
  return name;
}

// The leading dot, the process id and a counter shared by all threads keep names apart. "app.exe"
// in process 1234 gives ".app.exe.part1234_0", then "_1".
std::string TemporaryName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  return "." + name + ".part" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}  // namespace

TZipExtractor::TZipExtractor(const std::string& zipFile) : FArchive(nullptr, zip_close) {
  int code = 0;
  zip* archive = zip_open(zipFile.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    zip_error_t error;
    // zip_open reports only a code, which is turned into an error structure to get its text.
    zip_error_init_with_code(&error, code);
    throw EZipError("Cannot open the archive " + zipFile + ": " + ZipErrorText(&error));
  }
  FArchive.reset(archive);
}

TZipExtractor::TZipExtractor(const void* bytes, size_t size) : FArchive(nullptr, zip_close) {
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0, libzip does not free the caller's bytes.
  zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
  if (!source) throw EZipError("Cannot read the archive: " + ZipErrorText(&error));
  zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    // When zip_open_from_source fails, the source stays with the caller and is freed here; on
    // success the archive owns it.
    zip_source_free(source);
    throw EZipError("Cannot open the archive: " + ZipErrorText(&error));
  }
  zip_error_fini(&error);
  FArchive.reset(archive);
}

std::vector<std::string> TZipExtractor::SafeParts(std::string_view entryName) {
  std::string shown(entryName);
  if (entryName.empty()) throw EZipError("The archive holds an entry without a name");
  if (entryName.find('\0') != std::string_view::npos) throw EZipError("The archive holds an entry name with a NUL");
  if (entryName.front() == '/' || entryName.front() == '\\') throw EZipError("The archive entry " + shown + " has an absolute name");
  // A ':' as the second character marks a drive, as in "C:foo".
  if (entryName.size() >= 2 && entryName[1] == ':') throw EZipError("The archive entry " + shown + " names a drive");
  std::vector<std::string> parts;
  std::string part;
  // Ends one part. Empty parts from "a//b" or a trailing "/" are dropped, while "." or ".."
  // refuses the whole name: "dir\sub/f.txt" gives {"dir","sub","f.txt"}.
  auto take = [&]() {
    if (part == "..") throw EZipError("The archive entry " + shown + " leads out of the folder");
    if (part == ".") throw EZipError("The archive entry " + shown + " has a \".\" part");
    if (!part.empty()) parts.push_back(part);
    part.clear();
  };
  for (char c : entryName) {
    if (c == '/' || c == '\\')
      take();
    else
      part += c;
  }
  take();
  if (parts.empty()) throw EZipError("The archive entry " + shown + " has no name");
  return parts;
}

std::vector<TZipExtractor::TEntry> TZipExtractor::CheckedEntries() const {
  zip_int64_t count = zip_get_num_entries(FArchive.get(), 0);
  if (count < 0) throw EZipError("The archive cannot be read");
  std::vector<TEntry> entries;
  uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(FArchive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
      throw EZipError("The archive's entry " + std::to_string(i + 1) + " cannot be read");
    std::string name = stat.name;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For an entry made on Unix, the upper 16 bits of the external attributes hold the file mode;
    // other systems' attributes are not read. A mode of 0 (no type stored) passes.
    if (zip_file_get_external_attributes(FArchive.get(), i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
      mode_t mode = attributes >> 16;
      if (S_ISLNK(mode)) throw EZipError("The archive entry " + name + " is a symbolic link");
      if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) throw EZipError("The archive entry " + name + " is no file");
    }
    // A trailing separator marks a folder entry.
    bool isFolder = name.back() == '/' || name.back() == '\\';
    total += stat.size;
    // Counts declared sizes; WriteFile refuses data longer than declared, so what is written stays
    // within this total.
    if (total > MaxUnpackedSize) throw EZipError("The archive unpacks to more than 2 GiB");
    entries.push_back({i, SafeParts(name), isFolder, stat.size});
  }
  return entries;
}

void TZipExtractor::WriteFile(int folderFd, const TEntry& entry) const {
  std::string shown = Joined(entry.Parts);
  // Works on a duplicate, so stepping folder by folder never closes the caller's root descriptor.
  TFd folder(dup(folderFd));
  if (folder.Get() < 0) throw EZipError(SystemError("Cannot open the target folder"));
  // "a/b/c.txt" opens a, then b, and writes c.txt; the folder entry "a/b/" opens or makes both and
  // writes nothing.
  size_t folders = entry.IsFolder ? entry.Parts.size() : entry.Parts.size() - 1;
  for (size_t p = 0; p < folders; ++p) folder = OpenSubFolder(folder.Get(), entry.Parts[p], shown);
  if (entry.IsFolder) return;

  const std::string& name = entry.Parts.back();
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> source(zip_fopen_index(FArchive.get(), entry.Index, 0), zip_fclose);
  if (!source) throw EZipError("Cannot read " + shown + " from the archive: " + zip_strerror(FArchive.get()));
  std::string temporary = TemporaryName(name);
  // O_EXCL refuses an existing name, and O_NOFOLLOW refuses a link under the temporary name.
  TFd target(openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (target.Get() < 0) throw EZipError(SystemError("Cannot write " + shown));
  try {
    char buffer[64 * 1024];
    uint64_t written = 0;
    while (true) {
      zip_int64_t n = zip_fread(source.get(), buffer, sizeof buffer);
      // A negative count is libzip's read error, which includes a CRC mismatch at the end of the
      // data.
      if (n < 0) throw EZipError("The archive's copy of " + shown + " is damaged: " + zip_file_strerror(source.get()));
      if (n == 0) break;
      written += static_cast<uint64_t>(n);
      // Stops at the first chunk beyond the declared size.
      if (written > entry.Size) throw EZipError("The archive's copy of " + shown + " is longer than it says");
      for (zip_int64_t done = 0; done < n;) {
        ssize_t w = write(target.Get(), buffer + done, static_cast<size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) throw EZipError(SystemError("Cannot write " + shown));
        done += w;
      }
    }
    // The declared size must be met exactly.
    if (written != entry.Size) throw EZipError("The archive's copy of " + shown + " is shorter than it says");
    if (fsync(target.Get()) != 0) throw EZipError(SystemError("Cannot write " + shown));
    // The rename happens only after fsync, so the final name shows whole data; on failure, the
    // final name keeps its old file.
    if (renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0)
      throw EZipError(SystemError("Cannot replace " + shown));
  } catch (...) {
    // The temporary name is removed on any failure.
    unlinkat(folder.Get(), temporary.c_str(), 0);
    throw;
  }
}

// Entries are written in archive order. A file listed before its folder entry still works, because
// OpenSubFolder makes missing folders.
int TZipExtractor::ExtractTo(const std::string& folder) {
  std::vector<TEntry> entries = CheckedEntries();
  // This open has no O_NOFOLLOW, so the target folder itself may be reached through a link; only
  // the parts below it are opened without following.
  TFd root(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.Get() < 0) throw EZipError(SystemError("Cannot open the target folder " + folder));
  int files = 0;
  for (const TEntry& entry : entries) {
    WriteFile(root.Get(), entry);
    if (!entry.IsFolder) ++files;
  }
  return files;
}
