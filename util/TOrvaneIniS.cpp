/*
 * Reads the server's keys. The connection table is read first, then the control addresses,
 * call-back flag and work folders. Finally the address defaults and the main database kind are
 * derived from that table. The constructor runs the shared Load and ignores its result.
 */
#include "TOrvaneIniS.h"

#include "Password.h"
#include "Text.h"

namespace {

constexpr const char* DBE = "DBE Setting";
constexpr const char* PasswordCtrl = "DBPasswordCtrl";

}  // namespace

TOrvaneIniS::TOrvaneIniS() { Load(); }

void TOrvaneIniS::ReadSettings(const IniFile& ini) {
  FVersion = ini.ReadString("ProductVersion", "Version", "");
  FUICodePage = ini.ReadString("CodePage", "UICodePage", FSystemCodePage);
  FDBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
  ReadDBSettings(ini);
  FSystemControlAddress = ini.ReadString(DBE, "SystemControlAddress", "");
  FOtherSystemControlAddress = ini.ReadString(DBE, "OtherSystemControlAddress", "");
  FSupportCallBackText = ini.ReadString(PasswordCtrl, "SupportCallBack", "0");
  FWorkDLLPaths = ini.ReadSectionValues("WorkDLLPath");

  // Read from the table filled by ReadDBSettings above, so that call must come first. Row 0,
  // column 5 is MainServerName.
  std::string mainServer = FDBSettings.At(0, 5).ToString();
  // Blank or white-space-only addresses fall back to the main database server; any other value is
  // kept untrimmed.
  if (Trim(FSystemControlAddress).empty()) FSystemControlAddress = mainServer;
  if (Trim(FOtherSystemControlAddress).empty()) FOtherSystemControlAddress = mainServer;
  std::string mainType = FDBSettings.At(0, 3).ToString();
  // Case-insensitive, so "oracle" gives 1. The default "MSSQL" gives 0.
  FDBKind = SameText(mainType, "ORACLE") ? 1 : SameText(mainType, "DB2") ? 2 : 0;
}

void TOrvaneIniS::ReadDBSettings(const IniFile& ini) {
  // Four rows by eight columns. Cells not written below, namely row 2 columns 4 to 7 and row 3
  // columns 3 to 7, stay unassigned.
  FDBSettings = Variant::Array2(0, 3, 0, 7);
  auto text = [&](int row, int item, const char* section, const char* key, const char* fallback) {
    FDBSettings.Put(row, item, ini.ReadString(section, key, fallback));
  };
  auto number = [&](int row, int item, const char* section, const char* key, int fallback) {
    FDBSettings.Put(row, item, Variant(int32_t{ini.ReadInteger(section, key, fallback)}));
  };
  // Passwords are read from the connection section and stored decoded.
  auto password = [&](int row, int item, const char* key) {
    FDBSettings.Put(row, item, DecodePassword(ini.ReadString(DBE, key, "")));
  };

  text(0, 0, DBE, "MainAlias", "Varden");
  text(0, 1, DBE, "MainUserName", "sa");
  password(0, 2, "XXXXXX");
  text(0, 3, DBE, "MainDBType", "MSSQL");
  text(0, 4, DBE, "MainDBName", "");
  text(0, 5, DBE, "MainServerName", "");
  number(0, 6, DBE, "MainConnectionTimeOut", 300);
  number(0, 7, DBE, "MainCommandTimeOut", 3000);

  text(1, 0, DBE, "TempAlias", "VardenTemp");
  text(1, 1, DBE, "TempUserName", "sa");
  password(1, 2, "TempPassword");
  text(1, 3, DBE, "TempDBType", "PARADOX");
  text(1, 4, DBE, "TempDBName", "");
  text(1, 5, DBE, "TempDriverName", "PostgreSQL");
  number(1, 6, DBE, "TempConnectionTimeOut", 300);
  number(1, 7, DBE, "TempCommandTimeOut", 3000);

  // Trimmed, unlike every other text cell.
  FDBSettings.Put(2, 0, Trim(ini.ReadString(PasswordCtrl, "ComputerName", "")));
  number(2, 1, PasswordCtrl, "ServerPort", 211);
  number(2, 2, PasswordCtrl, "ClientSocketPort", 1024);
  text(2, 3, DBE, "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");

  text(3, 0, DBE, "EctAlias", "EDIDATA");
  text(3, 1, DBE, "EctUserName", "sa");
  // Stored as read, without decoding, unlike the main and work passwords.
  text(3, 2, DBE, "EctPassword", "");
}
