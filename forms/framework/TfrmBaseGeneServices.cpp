// The condition form's two channels to data: the host's services (counter, validator, lookup),
// called late-bound by name, and the application server's program object, reached over the
// socket connection or created on this computer; and the program's own server library, run in
// this process.

#include <algorithm>
#include <chrono>

#include "AbiVariant.h"
#include "ClassRegistry.h"
#include "DynamicLibrary.h"
#include "FilePath.h"
#include "IniFile.h"
#include "KWDownLoadNewFile.h"
#include "LocalServerResolver.h"
#include "SystemInfo.h"
#include "TApplication.h"
#include "TOrvaneIniC.h"
#include "TOrvaneIniS.h"
#include "TSocketConnection.h"
#include "TfrmBaseGene.h"
#include "Text.h"
#include "TypInfo.h"

namespace {
constexpr const char* LocalAddress = "127.0.0.1";

// The object a program's server library answers from its export GetSvrController: its first
// member points at its table of operations, each taking the object first: Destroy frees it,
// Version tells the table's version, Message stores the text of its last failure as a new wide
// string the caller frees (NULL or empty after a success), Execute answers 0 when the run
// succeeded.
struct KwSvrController;
struct KwSvrControllerVtbl {
  void (*Destroy)(KwSvrController* self);
  uint32_t (*Version)(KwSvrController* self);
  void (*Message)(KwSvrController* self, KwWideString* result);
  int32_t (*Execute)(KwSvrController* self, const KwVariant* args);
};
struct KwSvrController {
  const KwSvrControllerVtbl* vtbl;
};
using TGetSvrController = KwSvrController*();
constexpr const char* ServerControllerEntry = "GetSvrController";

// Where the library stays loaded once used: a system whose loader mishandles unloading it.
constexpr const char* KeepLoadedOSVersion = "4.90.73010104";

// The server controller, freed through its table when it goes.
class TServerController {
 public:
  explicit TServerController(KwSvrController* object) : FObject(object) {}
  TServerController(const TServerController&) = delete;
  TServerController& operator=(const TServerController&) = delete;
  ~TServerController() { FObject->vtbl->Destroy(FObject); }
  bool Execute(const Variant& args) {
    AbiVariant abiArgs(args);
    return FObject->vtbl->Execute(FObject, abiArgs.Get()) == 0;
  }
  std::string MessageText() {
    KwWideString text = nullptr;
    FObject->vtbl->Message(FObject, &text);
    if (!text) return {};
    char* utf8 = KwWideStringToUtf8(text);
    KwWideStringFree(text);
    std::string result = utf8 ? std::string(utf8, KwAnsiStringLength(utf8)) : std::string();
    KwAnsiStringFree(utf8);
    return result;
  }

 private:
  KwSvrController* FObject;
};

// The file a library name stands for in a folder: the first candidate that exists, else the
// first candidate (a file a download may still bring).
std::string LibraryFileIn(const std::string& folder, const std::string& libraryName) {
  const std::vector<std::string> candidates = DynamicLibrary::Candidates(folder + libraryName, "");
  for (const std::string& candidate : candidates)
    if (FileExists(candidate)) return candidate;
  return candidates.front();
}

bool IsInventoryClassKey(const std::string& upperName) {
  return upperName == "SYS007" || upperName == "SYS008" || upperName == "SYS009" || upperName == "SYS010";
}

std::string InventoryClassName(const std::string& upperName, bool english) {
  const int n = upperName.back() - '7';
  static const char* const Chinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三", "商品分类方式四"};
  static const char* const English[] = {"Inv.Cate.1", "Inv.Cate.2", "Inv.Cate.3", "Inv.Cate.4"};
  return english ? English[n] : Chinese[n];
}
// The server's record of the library file, for the new-file download; empty when the host
// cannot tell (nothing is then downloaded).
std::string ServerFileRecord(TfrmBaseGene& form, const std::string& libraryName) {
  try {
    return VarToStr(CallMethod(form.HostObject, "GetFileList", {Variant::ArrayOf({Variant(LowerCase(libraryName))})}));
  } catch (const std::exception&) {
    return {};
  }
}

// Brings the library file up to date from the server; false, logged, when that fails.
bool UpdateServerLibrary(TfrmBaseGene& form, const std::string& libraryName, const std::string& localFile) {
  std::string errorText;
  if (DownLoadNewFile(ServerFileRecord(form, libraryName), localFile, true, errorText)) return true;
  form.LogError(errorText);
  return false;
}

// The library file of the program in the server's work folders: the first folder holding it
// whose copy can be brought up to date, else the package folder (or the first folder) when a
// download can bring it there; empty when there is none.
std::string FindServerLibrary(TfrmBaseGene& form, const std::string& libraryName) {
  std::vector<std::string> folders;
  TOrvaneIniS().GetWorkDLLPaths(folders);
  std::string packageFolder;
  for (const std::string& folder : folders) {
    if (packageFolder.empty() && UpperCase(folder).find("S_PKG") != std::string::npos) packageFolder = folder;
    const std::string file = LibraryFileIn(folder, libraryName);
    if (FileExists(file) && UpdateServerLibrary(form, libraryName, file)) return file;
  }
  if (folders.empty()) return {};
  const std::string file = LibraryFileIn(packageFolder.empty() ? folders.front() : packageFolder, libraryName);
  return UpdateServerLibrary(form, libraryName, file) && FileExists(file) ? file : std::string();
}

// The connection's time-outs from the client settings, in seconds ([Server Information]
// ConnectTimeOut and CallTimeOut); a missing or non-positive value keeps the connection's own. A
// site whose server is slow to answer, or whose users would rather hear sooner that it is gone,
// sets them there.
void ApplyTimeouts(const TOrvaneIniC& settings, TSocketConnection& connection) {
  constexpr int LongestSeconds = 24 * 60 * 60;
  const IniFile ini(settings.IniFileName());
  const int connectSeconds = ini.ReadInteger("Server Information", "ConnectTimeOut", 0);
  const int callSeconds = ini.ReadInteger("Server Information", "CallTimeOut", 0);
  if (connectSeconds > 0) connection.SetConnectTimeout(std::chrono::seconds(std::min(connectSeconds, LongestSeconds)));
  if (callSeconds > 0) connection.SetCallTimeout(std::chrono::seconds(std::min(callSeconds, LongestSeconds)));
}

}  // namespace

void TfrmBaseGene::CreateHostServices() {
  try {
    CounterService = CallMethod(HostObject, "Com_Counter");
    SysInfoValue("");
    CompanyTitle = SysInfoValue("KWT002");
  } catch (const std::exception&) {
    CounterService = Variant();
  }
  try {
    ValidatorService = CallMethod(HostObject, "Com_Validator");
  } catch (const std::exception&) {
    ValidatorService = Variant();
  }
}

void TfrmBaseGene::CreateLookupService() {
  if ((OptionFlags & 4) == 0) return;
  try {
    LookupService = CallMethod(HostObject, "Com_F2Window");
  } catch (const std::exception&) {
    LookupService = Variant();
  }
}

std::string TfrmBaseGene::SysInfoValue(const std::string& name) {
  if (name.empty()) {
    if (CounterService.IsBlank()) return {};
    Variant company(CompanyID);
    Variant info = CallMethod(CounterService, "GetSysInfo", {company});
    if (!info.IsArray() || info.DimCount() != 2) return {};
    for (int i = info.LowBound(2); i <= info.HighBound(2); ++i)
      SysInfo.SetValue(VarToStr(info.At(info.LowBound(1), i)), VarToStr(info.At(info.LowBound(1) + 1, i)));
    return {};
  }
  std::string value;
  try {
    value = SysInfo.Values(name);
  } catch (const std::exception&) {
    value.clear();
  }
  const std::string upperName = UpperCase(name);
  if (value.empty() && IsInventoryClassKey(upperName)) return InventoryClassName(upperName, UICodePage() == "437");
  if (!value.empty() && Converted) value = VarToStr(DataToUI(Variant(value)));
  return value;
}

bool TfrmBaseGene::ConnectServer(TSocketConnection* connection) {
  try {
    connection->Close();
    TOrvaneIniC settings;
    if (!MessageCodes.empty()) {
      ShowMessageCode(MessageCodes);
      return false;
    }
    const Variant& servers = settings.ServerList();
    if (servers.IsArray() && servers.DimCount() == 2 && servers.HighBound(2) >= servers.LowBound(2)) {
      const int first = servers.LowBound(2);
      connection->SetAddress(VarToStr(servers.At(servers.LowBound(1), first)));
      connection->SetObjectBroker(nullptr);
      connection->SetPort(servers.At(servers.LowBound(1) + 1, first).ToInt());
    }
    ApplyTimeouts(settings, *connection);
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    return false;
  }
}

bool TfrmBaseGene::CreateServerObject() {
  try {
    ServerObject = Variant();
    if (MainMidas->Connected()) MainMidas->Close();
    LocalServer = MainMidas->Address() == LocalAddress;
    if (LocalServer) {
      LocalServerResolver::Install();
      DispatchPtr server = CreateOleObject(MainMidas->ServerName());
      MainMidas->SetAppServer(server);
      ServerObject = Variant(server);
    } else {
      MainMidas->SetSessionToken(HostSessionToken());
      MainMidas->Open();
      if (MainMidas->Connected()) ServerObject = Variant(MainMidas->AppServer());
    }
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    return false;
  }
}

// The host's session with the application server; hosts without one answer nothing.
std::string TfrmBaseGene::HostSessionToken() {
  DispatchPtr host = HostObject.IsDispatch() ? HostObject.ToDispatch() : nullptr;
  if (!host) return {};
  try {
    return VarToStr(host->Get("SessionToken"));
  } catch (const std::exception&) {
    return {};
  }
}

bool TfrmBaseGene::CheckMasterValue(const std::string& table, const std::string& kind, bool query, Variant& row,
                                    const Variant& params) {
  bool found = false;
  try {
    if (ValidatorService.IsBlank()) return false;
    Variant dataParams = UIToData(params);
    DispatchPtr validator = ValidatorService.ToDispatch();
    try {
      validator->Set("ProductID", Variant(ProductID));
    } catch (const std::exception&) {
    }
    try {
      validator->Set("BaseLimited", Variant(BaseLimited));
    } catch (const std::exception&) {
    }
    std::vector<Variant> args{Variant(table), Variant(kind), Variant(DatabaseName), dataParams, Variant()};
    found = validator->Invoke(query ? "QueryData" : "CheckValue", InvokeKind::Method, args).ToBool();
    row = args[4];
  } catch (const std::exception&) {
    return false;
  }
  if (Converted) row = DataToUI(row);
  return found;
}

bool TfrmBaseGene::CheckValueWithMessage(const std::string& table, const std::string& kind,
                                         const std::string& severity, int index, Variant& value,
                                         const Variant& params) {
  if (CancelIsActive()) return true;
  Variant row;
  if (!params.Deref().IsBlank() && !CheckMasterValue(table, kind, index == -2, row, params)) {
    const std::string detail = GetMessageText("I", "000008");
    if (severity == "E") ShowMessageCode("E;000001;" + detail);
    if (severity == "W") ShowMessageCode("W;000004;" + detail);
    return false;
  }
  value = Variant();
  if (row.IsBlank()) return true;
  if (!row.IsArray() || index < row.LowBound() || index > row.HighBound())
    value = row;
  else
    value = row[index];
  return true;
}

void TfrmBaseGene::LookupData(const std::string& table, const std::string& kind, Variant& result, bool multiSelect,
                              const std::string& extra, const Variant& params) {
  result = Variant();
  if (LookupService.IsBlank()) return;
  try {
    Variant request = Variant::Array(0, 18);
    request[0] = Variant(table);
    request[1] = Variant(kind);
    request[2] = UIToData(params);
    request[3] = Variant(multiSelect);
    request[4] = UIToData(Variant(extra));
    request[5] = Variant(CompanyID);
    request[6] = Variant(DatabaseName);
    request[7] = Variant(static_cast<int64_t>(Handle()));
    request[8] = Variant(1);
    request[9] = Variant(false);
    request[10] = Variant(ProductID);
    request[11] = request[12] = request[13] = Variant("");
    request[14] = Variant(BaseLimited);
    request[15] = Variant(RightCharEight);
    request[16] = Variant(RightCharSeven);
    request[17] = HostObject;
    request[18] = Variant(UserID);
    result = CallMethod(LookupService, "F2GetData", {request});
    if (Converted) result = DataToUI(result);
  } catch (const std::exception& error) {
    result = Variant();
    LogError(error.what());
  }
}

void TfrmBaseGene::LoadPhrase(TControl* control) {
  if (!control || LookupService.IsBlank()) return;
  try {
    Variant phrase = CallMethod(LookupService, "GetPhrase",
                                {Variant(UserID), Variant(DatabaseName), Variant(static_cast<int64_t>(Handle()))});
    if (Converted) phrase = DataToUI(phrase);
    const std::string text = VarToStr(phrase);
    if (!text.empty()) control->SetText(text);
  } catch (const std::exception& error) {
    LogError(error.what());
  }
}

void TfrmBaseGene::GetCounterValue(const std::string& name, const Variant& params, Variant& value) {
  value = Variant();
  if (CounterService.IsBlank()) return;
  value = CallMethod(CounterService, "GetCounter",
                     {Variant(UpperCase(name)), params,
                      Variant::ArrayOf({Variant(CompanyID), Variant(DatabaseName)})});
  if (Converted) value = DataToUI(value);
}

bool TfrmBaseGene::RunServerLibrary(const std::string& t1, const std::string& t2, const std::string& t3, int k4,
                                    const Variant& x5, const std::string& t6, const std::string& t7,
                                    const std::string& t8, const std::string& t9, const std::string& t10,
                                    const std::string& t11) {
  static_cast<void>(t8);  // the library is not told the server's class name
  Application->ProcessMessages();
  bool done = false;
  try {
    const std::string libraryName = t2 + "S.DLL";
    const std::string file = FindServerLibrary(*this, libraryName);
    if (file.empty()) throw EDynamicLibraryError("The server library " + libraryName + " was not found in the server's work folders");
    auto library = std::make_unique<DynamicLibrary>(file);
    auto* getController = library->Function<TGetSvrController>(ServerControllerEntry);
    if (!getController)
      throw EDynamicLibraryError("The server library " + libraryName + " has no export " + ServerControllerEntry);
    KwSvrController* object = getController();
    if (!object) throw EDynamicLibraryError("The server library " + libraryName + " answered no controller");
    {
      TServerController controller(object);
      const std::string kind = UpperCase(t7);
      const Variant args =
          kind == "B" ? Variant::ArrayOf({Variant(t1), Variant(t10), Variant(t9), x5, Variant(t6), Variant(t3),
                                          Variant(ProductID)})
                      : Variant::ArrayOf({Variant(t1), Variant(t11), Variant(t10), Variant(t9), Variant(t6), x5,
                                          Variant(k4), Variant(kind), Variant(t3), Variant(ProductID),
                                          Variant(OptionsPacked ? 1 : 0), Variant(UICodePage())});
      done = controller.Execute(args);
      if (!done) LogError("The server library " + libraryName + " failed to run the report");
      const std::string message = controller.MessageText();
      if (!message.empty()) LogError(message);
    }
    if (OSVersionText() == KeepLoadedOSVersion) static_cast<void>(library.release());
  } catch (const std::exception& error) {
    LogError(error.what());
    done = false;
  }
  Application->ProcessMessages();
  return done;
}
