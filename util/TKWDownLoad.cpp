/*
 * Wraps three exports of the download library in member functions. The constructor loads the
 * library and looks up each entry point. The library stays loaded for the object's lifetime, so
 * the stored pointers stay usable. CompareFileToDown raises EKWDownLoadError when its entry is
 * absent, while DownLoadFile and UnZipFiles report that through their message argument.
 */
#include "TKWDownLoad.h"

#include "DynamicLibrary.h"

namespace {

// The size of the library's message buffer.
constexpr size_t MessageSize = 256;

}  // namespace

TKWDownLoad::TKWDownLoad() {
  try {
    // A library that cannot be loaded is not an error here. The early return leaves all three
    // entry pointers null, and each wrapper checks its pointer before calling.
    FLibrary = std::make_unique<DynamicLibrary>("KWDownLoad.dll");
  } catch (const EDynamicLibraryError&) {
    return;
  }
  FCompareFileToDown = FLibrary->Function<TCompareFileToDown>("CompareFileToDown");
  FKWDownLoadFileEx = FLibrary->Function<TKWDownLoadFileEx>("KWDownLoadFileEx");
  FUnZipFilesOrDir = FLibrary->Function<TUnZipFilesOrDir>("UnZipFilesOrDir");
}

TKWDownLoad::~TKWDownLoad() = default;

bool TKWDownLoad::CompareFileToDown(const std::string& modifyStamp, const std::string& localFile) const {
  if (!FCompareFileToDown) throw EKWDownLoadError("function KwDownLoad.CompareFileToDown not found!");
  return FCompareFileToDown(modifyStamp.c_str(), localFile.c_str());
}

bool TKWDownLoad::DownLoadFile(const std::string& serverFile, const std::string& localZip, std::string& message) const {
  message.clear();
  if (!FKWDownLoadFileEx) {
    message = "function KwDownLoad.KWDownLoadFile not found!";
    return false;
  }
  // Zero-filled so the message is an empty string when the library writes nothing. Its size is
  // passed so the library stays within it.
  char buffer[MessageSize] = {};
  int status = 0;
  int bytes = 0;
  bool done = FKWDownLoadFileEx(0, FReserved.c_str(), "TARN", "60", serverFile.c_str(), localZip.c_str(), &status,
                                buffer, sizeof buffer, &bytes, 0);
  message = buffer;
  return done;
}

bool TKWDownLoad::UnZipFiles(const std::string& zipFile, const std::string& targetFolder, std::string& message) const {
  message.clear();
  if (!FUnZipFilesOrDir) {
    message = "function KwDownLoad.UnZipFilesOrDir not found!";
    return false;
  }
  char buffer[MessageSize] = {};
  int count = 0;
  bool done = FUnZipFilesOrDir(zipFile.c_str(), targetFolder.c_str(), buffer, sizeof buffer, &count);
  message = buffer;
  return done;
}
