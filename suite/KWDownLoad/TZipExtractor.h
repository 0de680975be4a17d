#pragma once
// Unpacks a zip archive into a folder without ever writing outside it. The whole archive is
// checked before anything is written: every entry name must be relative and free of ".." parts,
// and no entry may be a symbolic link or a device. While writing, folders are opened one part at
// a time without following symbolic links, so a link planted inside the target folder cannot
// lead a file elsewhere either. Each file is written under a temporary name in its own folder
// and renamed over its final name once complete, its size and CRC checked.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct zip;

class EZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZipExtractor {
 public:
  // The most an archive may unpack to, in all: above any program file, below a full disk.
  static constexpr uint64_t MaxUnpackedSize = uint64_t(2) * 1024 * 1024 * 1024;

  // Opens the archive; raises EZipError when it is missing or is no readable zip archive.
  explicit TZipExtractor(const std::string& zipFile);
  // Opens an archive held in memory (the bytes must outlive the extractor).
  TZipExtractor(const void* bytes, size_t size);

  // The parts of an entry name ("\" and "/" both separate), or EZipError when the name would
  // leave the folder: empty, absolute, with a drive letter, or with a "." or ".." part.
  static std::vector<std::string> SafeParts(std::string_view entryName);

  // Checks every entry (EZipError on the first that is refused, nothing written), then writes
  // them below the folder; answers the number of files written.
  int ExtractTo(const std::string& folder);

 private:
  struct TEntry {
    uint64_t Index;
    std::vector<std::string> Parts;
    bool IsFolder;
    uint64_t Size;
  };
  std::vector<TEntry> CheckedEntries() const;
  void WriteFile(int folderFd, const TEntry& entry) const;

  std::unique_ptr<zip, int (*)(zip*)> FArchive;
};
