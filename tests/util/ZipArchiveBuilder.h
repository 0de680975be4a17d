/*
 * Builds zip archives in memory with libzip: a buffer source receives the archive, and its bytes
 * are read back after closing. Directory entries, arbitrary names and Unix symbolic-link
 * attributes are written as given, so tests can feed hostile archives to unpacking code.
 */
#pragma once
// Zip archives made in memory for tests, hostile ones included: any entry name, folders, and
// entries marked as symbolic links.

#include <sys/stat.h>
#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

struct TZipEntry {
  std::string Name;
  std::string Content;
  bool SymbolicLink = false;  // Content is then the link's target
};

// The archive's bytes.
inline std::string BuildZip(const std::vector<TZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Keeps the buffer source alive after zip_close frees the archive, so its bytes can still be
  // read.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open_from_source");
  for (const TZipEntry& entry : entries) {
    zip_int64_t index;
    // A name ending in '/' becomes a directory entry, and its Content is ignored.
    if (!entry.Name.empty() && entry.Name.back() == '/') {
      index = zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The source does not copy or free the content, so entries must outlive zip_close, where the
      // data is read.
      zip_source_t* data = zip_source_buffer(archive, entry.Content.data(), entry.Content.size(), 0);
      index = zip_file_add(archive, entry.Name.c_str(), data, ZIP_FL_ENC_UTF_8);
    }
    if (index < 0) throw std::runtime_error(std::string("zip_file_add: ") + zip_strerror(archive));
    if (entry.SymbolicLink)
      zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(static_cast<size_t>(size), '\0');
  zip_source_read(buffer, bytes.data(), size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}
