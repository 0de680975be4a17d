#pragma once
// The suite's download library "KWDownLoad.dll", loaded for one update of a program file and
// freed with the object. A library that cannot be loaded, or lacks an export, leaves that entry
// point absent; each wrapper then says so.

#include <memory>
#include <stdexcept>
#include <string>

class DynamicLibrary;

class EKWDownLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TKWDownLoad {
 public:
  TKWDownLoad();
  ~TKWDownLoad();
  TKWDownLoad(const TKWDownLoad&) = delete;
  TKWDownLoad& operator=(const TKWDownLoad&) = delete;

  // True when the local file must be replaced by the server's of that stamp. Raises
  // EKWDownLoadError "function KwDownLoad.CompareFileToDown not found!" when the entry is absent.
  bool CompareFileToDown(const std::string& modifyStamp, const std::string& localFile) const;
  // Downloads the server file into the local zip file; false with the library's message (or
  // "function KwDownLoad.KWDownLoadFile not found!") in `message`.
  bool DownLoadFile(const std::string& serverFile, const std::string& localZip, std::string& message) const;
  // Unpacks the zip file into the folder; false with the library's message (or
  // "function KwDownLoad.UnZipFilesOrDir not found!") in `message`.
  bool UnZipFiles(const std::string& zipFile, const std::string& targetFolder, std::string& message) const;

 private:
  using TCompareFileToDown = bool(const char*, const char*);
  using TKWDownLoadFileEx = bool(int, const char*, const char*, const char*, const char*, const char*, int*, char*,
                                 size_t, int*, unsigned char);
  using TUnZipFilesOrDir = bool(const char*, const char*, char*, size_t, int*);

  std::unique_ptr<DynamicLibrary> FLibrary;
  TCompareFileToDown* FCompareFileToDown = nullptr;
  TKWDownLoadFileEx* FKWDownLoadFileEx = nullptr;
  TUnZipFilesOrDir* FUnZipFilesOrDir = nullptr;
  // Passed as the download's second argument; stays empty.
  std::string FReserved;
};
