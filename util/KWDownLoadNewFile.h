#pragma once
// Brings a local copy of a server program file up to date before it is called: when the
// upgrader switch is on and the server's file is newer, the suite's download library fetches it
// as a zip archive into the temporary folder and unpacks it over the local file's folder.
// Failures are written to the "KWDownLoadNewFileU" alert file.

#include <string>
#include <string_view>

// What the application server says of its file: the modification stamp and the folder of the
// file's server path (up to and including its last "\", "/" or ":"). Each item is read in the
// tag notation (<Modify>...</Modify>) or else the assignment notation (Modify = '...'); a
// missing item is empty.
struct TFileDescription {
  std::string Modify;
  std::string ServerFolder;
};
TFileDescription ReadFileDescription(std::string_view description);

// The names of one update: the server file (lower-cased server folder + bare name, + ".zip"),
// the zip file in the temporary folder (bare name + ".zip", letter case kept) and the folder of
// the local file.
struct TDownLoadNames {
  std::string ServerFile;
  std::string LocalZip;
  std::string TargetFolder;
};
TDownLoadNames DownLoadNames(std::string_view serverFolder, std::string_view localFile, std::string_view tempFolder);

// True when there was nothing to do (switch off or missing, local file current) or the file was
// replaced; false when it cannot be brought up to date, with the reason in errorText. The
// switch is the string value GoAhead of HKEY_LOCAL_MACHINE\Software\TARN\Vossmere, on when it is
// "1" after trimming. When interactive, a failed download or unpacking asks Abort or Retry.
bool DownLoadNewFile(std::string_view description, const std::string& localFile, bool interactive,
                     std::string& errorText);
