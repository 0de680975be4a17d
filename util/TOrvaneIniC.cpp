/*
 * Reads the client's keys and turns the ComputerName list into the server array. The constructor
 * runs the shared Load and ignores its result, so a stop shows only through the getters' values
 * and ErrorCode.
 */
#include "TOrvaneIniC.h"

#include "Text.h"

TOrvaneIniC::TOrvaneIniC() { Load(); }

void TOrvaneIniC::ReadSettings(const IniFile& ini) {
  FLangType = ini.ReadString("Client Components", "LangType", "ENG");
  FVersion = ini.ReadString("ProductVersion", "Version", "");
  FCreateGifBeforeSendEF = ini.ReadString("UserDefine", "CreateGifBeforeSendEF", "Y");
  // The system code page set in Load is the default, so a file without this key keeps the UI and
  // system pages equal.
  FUICodePage = ini.ReadString("CodePage", "UICodePage", FSystemCodePage);
  FDBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
  FSupportCallBackText = ini.ReadString("Server Information", "SupportCallBack", "0");
  FComputerName = Trim(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
  FServerPort = ini.ReadInteger("Server Information", "ServerPort", 211);
  // The lines still hold "name=value" here; ResolveWorkPaths turns them into folders later.
  FWorkDLLPaths = ini.ReadSectionValues("WorkDLLPath");
  FAutoCheckNewMsg = ini.ReadString("TaskMessageCenter Setting", "AutoCheckNewMsg", "1");
  FCheckInterval = ini.ReadString("TaskMessageCenter Setting", "CheckInterval", "1");
  FPopupMsg = ini.ReadString("TaskMessageCenter Setting", "PopupMsg", "1");
  FLoginCheck = ini.ReadString("TaskMessageCenter Setting", "LoginCheck", "0");
}

// Names in ComputerName are separated by ";"; one trailing ";" is allowed. Pieces are taken as
// written, so "a;;b" names three servers, the second one empty.
bool TOrvaneIniC::FinishSettings() {
  std::string names = FComputerName;
  // Example: "a;b;" becomes "a;b" and names two servers, while ";" alone becomes empty and is
  // reported as no server.
  if (names.ends_with(';')) names.pop_back();
  if (names.empty()) {
    FErrorCode = "E;000016";
    return false;
  }
  // Starts with one column. Before each further name is written, Redim is called with that name's
  // column index.
  FServerList = Variant::Array2(0, 1, 0, 0);
  int count = 0;
  std::string_view rest = names;
  while (true) {
    size_t semicolon = rest.find(';');
    if (count > 0) FServerList.Redim(count);
    // substr with npos takes the remaining text, so the last piece needs no special case.
    FServerList.Put(0, count, std::string(rest.substr(0, semicolon)));
    // Every server gets the same port, taken from the single ServerPort key.
    FServerList.Put(1, count, Variant(int32_t{FServerPort}));
    ++count;
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return true;
}
