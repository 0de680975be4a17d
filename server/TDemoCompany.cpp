/*
 * Fills a company store with repeatable demo data in one bulk operation: companies with their
 * system information, users with password hashes and report rights, the report program and its
 * defaults, footer and sign-off notes, random assembly orders, and message texts. The constant
 * tables in the anonymous namespace feed the Add methods, which Fill calls in a fixed order
 * between BeginBulk and CommitBulk. Orders come from a Mersenne Twister seeded from the options,
 * so the same seed and last day give the same orders. Message numbers in a range that lack their
 * own text get a general text built from their type and number.
 */
#include "TDemoCompany.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "DateTime.h"
#include "TCompanyStorage.h"
#include "Text.h"

namespace {

// One program code is used for every user's rights record, the program master and the report
// defaults, so all of them refer to the same report.
const char* const ReportProgram = "ZELR07";

struct DemoUser {
  const char* Code;
  const char* Name;
  const char* Department;
};

// The department decides the rights in AddUsers: FIN and ADM see cost amounts and ADM sees every
// department. A user's position in this table (from 1) gives the mobile number and the fourth
// rights flag.
const DemoUser Users[] = {
    {"U001", "王建国", "ADM"}, {"U002", "李淑芬", "FIN"}, {"U003", "张伟", "PRD"},   {"U004", "刘洋", "PRD"},
    {"U005", "陈静", "WHS"},   {"U006", "杨帆", "PRD"},   {"U007", "赵磊", "QA"},    {"U008", "黄丽华", "FIN"},
    {"U009", "周杰", "WHS"},   {"U010", "吴敏", "PUR"},   {"U011", "徐志强", "PRD"}, {"U012", "孙悦", "SAL"},
    {"U013", "马超", "WHS"},   {"U014", "朱琳", "QA"},    {"U015", "胡斌", "PUR"},   {"U016", "郭静怡", "SAL"},
    {"U017", "何俊", "PRD"},   {"U018", "高洁", "FIN"},   {"U019", "林志明", "IT"},  {"U020", "罗晓", "ADM"},
};

struct DemoProduct {
  const char* Code;
  const char* Name;
  double UnitCost;
};

// UnitCost times a random quantity gives each order's TotalCost.
const DemoProduct Products[] = {
    {"FG-1001", "台式电脑主机 A型", 2350.0}, {"FG-1002", "台式电脑主机 B型", 3180.0},
    {"FG-2001", "工业控制柜", 8600.0},       {"FG-2002", "配电箱总成", 1240.5},
    {"FG-3001", "电动自行车整车", 1890.0},   {"FG-3002", "锂电池组 48V", 760.25},
    {"FG-4001", "办公椅组件", 215.8},        {"FG-4002", "升降桌套件", 980.0},
    {"FG-5001", "空气净化器", 645.0},        {"FG-5002", "净水器滤芯组", 132.4},
};

struct OrderType {
  const char* Code;
  const char* Warehouse;
};

// Each order takes its warehouse from its type; W01 and W02 are also the warehouses that
// non-administrators are limited to.
const OrderType OrderTypes[] = {{"5101", "W01"}, {"5102", "W02"}, {"5103", "W01"}};

// Message texts: type, number, simplified Chinese, traditional Chinese, English. "%s" takes the
// arguments the forms pass.
const TCompanyStorage::MessageText Messages[] = {
    {"E", "000001", "资料检查失败：%s", "資料檢查失敗：%s", "Check failed: %s"},
    {"E", "000005", "日期或时间不正确。%s%s", "日期或時間不正確。%s%s", "The date or time is not valid. %s%s"},
    {"E", "000006", "无法连接应用服务器，窗口将关闭。", "無法連接應用伺服器，視窗將關閉。",
     "Cannot connect to the application server; the window will close."},
    {"E", "000013", "作业提交失败：%s", "作業提交失敗：%s", "The job was refused: %s"},
    {"E", "000015", "找不到系统安装设置（注册表）。", "找不到系統安裝設定（登錄檔）。",
     "The installation settings (registry) are missing."},
    {"E", "000016", "未设置应用服务器地址。", "未設定應用伺服器位址。", "No application server address is set."},
    {"E", "000030", "条件打包失败：%s", "條件打包失敗：%s", "Packing the conditions failed: %s"},
    {"E", "000036", "此窗口不属于本程序。", "此視窗不屬於本程式。", "This window does not belong to this program."},
    {"E", "000037", "必填条件未输入：%s", "必填條件未輸入：%s", "A required condition is empty: %s"},
    {"E", "000038", "主程序传入的参数不完整。", "主程式傳入的參數不完整。", "The host passed too few parameters."},
    {"E", "100082", "%s不可早于%s。", "%s不可早於%s。", "%s cannot be earlier than %s."},
    {"I", "000003", "没有可提交的条件。%s", "沒有可提交的條件。%s", "There are no conditions to submit. %s"},
    {"I", "000004", "作业已提交，作业编号：%s", "作業已提交，作業編號：%s", "Job submitted, number %s"},
    {"I", "000005", "请至少选择一种报表生成方式。", "請至少選擇一種報表產生方式。", "Choose at least one kind of output."},
    {"I", "000008", "输入的资料不存在，请重新输入。", "輸入的資料不存在，請重新輸入。",
     "The value entered does not exist; please enter another."},
    {"I", "000009", "请检查运行日期", "請檢查執行日期", "Please check the run date"},
    {"I", "000010", "及运行时间。", "及執行時間。", " and the run time."},
    {"I", "000011", "制表日期", "製表日期", "print date"},
    {"W", "000002", "%s的元素个数应为%s，实际上界为%s。", "%s的元素個數應為%s，實際上界為%s。",
     "%s should have %s elements but ends at %s."},
    {"W", "000003", "%s（共%s项）的第%s项为空。", "%s（共%s項）的第%s項為空。", "%s (%s elements): element %s is empty."},
    {"W", "000004", "请注意：%s", "請注意：%s", "Warning: %s"},
    {"W", "000014", "主程序指定的控件不是本报表的条件。", "主程式指定的控制項不是本報表的條件。",
     "The host named controls that are not conditions of this report."},
    {"R", "100235", "页脚编号不存在", "頁腳編號不存在", "the footer ID does not exist"},
    {"R", "100236", "签核编号不存在", "簽核編號不存在", "the sign-off ID does not exist"},
    {"R", "200235", "开启条件方案失败。", "開啟條件方案失敗。", "The condition scheme could not be opened."},
};

// An inclusive range of message numbers of one type.
struct Range {
  const char* Type;
  int First, Last;
};

// Every number of these ranges has a text; numbers without one of their own get a general one.
const Range MessageRanges[] = {{"E", 1, 38}, {"I", 3, 11}, {"W", 2, 14}};

// Pads to six digits to match the Id form of Messages, e.g. 38 gives "000038".
std::string Digits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", number);
  return text;
}

// Lets AddMessages skip numbers that already have a text, so no type and number is added twice.
bool HasOwnText(const std::string& type, const std::string& id) {
  for (const auto& m : Messages)
    if (m.Type == type && m.Id == id) return true;
  return false;
}

}  // namespace

// An exception from any step leaves CommitBulk uncalled.
void TDemoCompany::Fill(TCompanyStorage& store) const {
  store.BeginBulk();
  AddCompanies(store);
  AddUsers(store);
  AddProgram(store);
  AddFootersAndSignOffs(store);
  AddOrders(store);
  AddMessages(store);
  store.CommitBulk();
}

void TDemoCompany::AddCompanies(TCompanyStorage& store) const {
  struct Company {
    const char* Id;
    const char* Name;
    const char* Db;
  };
  // Both companies get the same system information, except KWT002, which holds the company's own
  // name.
  const Company companies[] = {{"KWT01", "凯文精密制造有限公司", "KWTDEMO"}, {"KWT02", "凯文电子（苏州）有限公司", "KWTDEMO2"}};
  for (const Company& c : companies) {
    store.AddCompany(c.Id, c.Name, c.Db);
    store.SetSysInfo(c.Id, "Sys001", "1");
    store.SetSysInfo(c.Id, "Sys002", "/");
    store.SetSysInfo(c.Id, "KWT002", c.Name);
    store.SetSysInfo(c.Id, "SYS007", "按品类");
    store.SetSysInfo(c.Id, "SYS008", "按用途");
    store.SetSysInfo(c.Id, "SYS009", "按供应商");
    store.SetSysInfo(c.Id, "SYS010", "按仓库");
    store.SetSysInfo(c.Id, "SYS026", "1");
    store.SetSysInfo(c.Id, "SYS181", "Y");
  }
  // These settings are global, so they are set once rather than once per company.
  store.SetSystemSetting("StartupPortal", "启用入口网站", "N");
  store.SetSystemSetting("Portal WS", "入口网站服务地址", "http://127.0.0.1:8080/PortalWS/Service.asmx");
  // The report site of appserver (--http-port 8080).
  store.SetSiteSetting("02", "http://127.0.0.1:8080", "网页报表站点");
}

// Each password is "demo-" plus the lower-cased code, e.g. U001 gives "demo-u001". The method is
// static, so callers can log in without a store.
std::vector<std::pair<std::string, std::string>> TDemoCompany::Logins() {
  std::vector<std::pair<std::string, std::string>> logins;
  for (const DemoUser& u : Users) logins.emplace_back(u.Code, std::string("demo-") + LowerCase(u.Code));
  return logins;
}

void TDemoCompany::AddUsers(TCompanyStorage& store) const {
  // The hash cost comes from the options; the default of Minimum keeps filling fast.
  for (const auto& [code, password] : Logins()) store.SetPasswordHash(code, TPasswordHash::Make(password, FOptions.PasswordCost));
  int index = 0;
  for (const DemoUser& u : Users) {
    ++index;
    char mobile[16];
    // The mobile number comes from the user's position, e.g. the first user gets "13912340001".
    std::snprintf(mobile, sizeof mobile, "1391234%04d", index);
    std::string mail = std::string(u.Code) + "@kwt-demo.example";
    store.AddUser({u.Code, u.Name, mobile, LowerCase(mail), u.Department});
    // Finance and administration see cost amounts (right 7); administrators see every department (8).
    bool cost = std::string(u.Department) == "FIN" || std::string(u.Department) == "ADM";
    bool all = std::string(u.Department) == "ADM";
    // Eight flags. Flags 1–3, 5 and 6 are always Y; flag 4 is N for every fourth user; flag 7 is
    // cost and flag 8 is all. U001 (ADM, position 1) gives "YYYYYYYY"; U004 (PRD, position 4)
    // gives "YYYNYYNN".
    std::string rights = std::string("YYY") + (index % 4 == 0 ? "N" : "Y") + "YY" + (cost ? "Y" : "N") + (all ? "Y" : "N");
    // Non-administrators get a role of "user", a condition that restricts TD010 to W01 and W02,
    // and Limits that list the same warehouses. Administrators get "admin", an empty condition and
    // no limits.
    TCompanyStorage::RightsRecord r{u.Code, ReportProgram, all ? "admin" : "user", "Y", cost ? "Y" : "N", rights,
                                  u.Department, "", "1", "0", all ? "" : std::string("TD010 IN ('W01','W02')"),
                                  {}};
    if (!all) r.Limits = {"W01", "W02"};
    store.SetRights(r);
  }
}

void TDemoCompany::AddProgram(TCompanyStorage& store) const {
  store.AddProgram({ReportProgram, "组合单清单", "BOM", "R", "Y", "890607", "組合單清單", "Assembly Order List", "N"});
  store.AddReportDefaults({ReportProgram, "F001", "Y", "N", "本报表仅供内部使用", "", "", "S001", "Y", "N", "制表：",
                           "审核：", "核准："});
}

void TDemoCompany::AddFootersAndSignOffs(TCompanyStorage& store) const {
  store.AddNote({"1", "F001", "内部报表", "本报表仅供内部使用", "", ""});
  store.AddNote({"1", "F002", "机密报表", "机密文件，请勿外传", "打印后请妥善保管", ""});
  store.AddNote({"1", "F003", "审计报表", "本报表供年度审计使用", "数据截至制表日期", "如有疑问请联系财务部"});
  store.AddNote({"2", "S001", "三级签核", "制表：", "审核：", "核准："});
  store.AddNote({"2", "S002", "两级签核", "经办：", "主管：", ""});
  store.AddNote({"2", "S003", "仓库签核", "仓管员：", "生产主管：", "厂长："});
}

void TDemoCompany::AddOrders(TCompanyStorage& store) const {
  std::mt19937 random(FOptions.Seed);
  // The day is floored so that the time of day does not reach the order dates; an option of 0
  // takes Now().
  double today = std::floor(FOptions.Today != 0 ? FOptions.Today : Now());
  const int days = 730;
  std::uniform_int_distribution<int> dayOf(0, days - 1);
  std::uniform_int_distribution<int> productOf(0, std::size(Products) - 1);
  std::uniform_int_distribution<int> typeOf(0, std::size(OrderTypes) - 1);
  std::uniform_int_distribution<int> userOf(0, std::size(Users) - 1);
  std::uniform_int_distribution<int> quantityOf(1, 200);
  std::uniform_int_distribution<int> lagOf(0, 5);
  std::uniform_int_distribution<int> statusOf(0, 19);
  std::vector<int> perDay(days, 0);
  // Each order draws its day, product, type, lag, quantity, status and creator in this sequence.
  // Changing the sequence or adding a draw changes every later order for the same seed.
  for (int i = 0; i < FOptions.Orders; ++i) {
    int day = dayOf(random);
    // Day 0 to 729 maps to today−729 to today, so the 730 days end today.
    double assembly = today - (days - 1) + day;
    const DemoProduct& product = Products[productOf(random)];
    const OrderType& type = OrderTypes[typeOf(random)];
    TCompanyStorage::AssemblyOrder order;
    order.OrderType = type.Code;
    char number[16];
    // The number is the assembly date followed by a three-digit counter for that day, e.g. the
    // second order on a day ends in "002".
    std::snprintf(number, sizeof number, "%s%03d", DateToYMDStr(assembly).c_str(), ++perDay[day]);
    order.OrderNo = number;
    order.AssemblyDate = DateToYMDStr(assembly);
    // The document date falls 0 to 5 days before the assembly date.
    order.DocumentDate = DateToYMDStr(assembly - lagOf(random));
    order.ProductCode = product.Code;
    order.ProductName = product.Name;
    order.Quantity = quantityOf(random);
    order.UnitCost = product.UnitCost;
    // The total is rounded to cents, e.g. 3 × 760.25 = 2280.75 and 7 × 132.4 = 926.8.
    order.TotalCost = std::round(order.Quantity * order.UnitCost * 100) / 100;
    order.Warehouse = type.Warehouse;
    int status = statusOf(random);
    // A draw of 0–14 gives Y (75%), 15–18 gives N (20%) and 19 gives V (5%). Only voided orders
    // get a remark.
    order.Status = std::string(1, status < 15 ? 'Y' : status < 19 ? 'N' : 'V');
    order.Creator = Users[userOf(random)].Code;
    order.Remark = order.Status == "V" ? "作废：重复开单" : "";
    store.AddAssemblyOrder(order);
  }
}

void TDemoCompany::AddMessages(TCompanyStorage& store) const {
  // Own texts go in first; the loop below fills only the gaps in each range.
  for (const auto& m : Messages) store.AddMessage(m);
  for (const Range& range : MessageRanges) {
    for (int number = range.First; number <= range.Last; ++number) {
      std::string id = Digits(number);
      if (HasOwnText(range.Type, id)) continue;
      // E.g. type E number 2 gives the code "E000002". The general texts keep one "%s", so an
      // argument passed by a form still has a place.
      std::string code = range.Type + id;
      store.AddMessage({range.Type, id, "系统提示（" + code + "）：%s请联系系统管理员。",
                        "系統提示（" + code + "）：%s請聯絡系統管理員。",
                        "System message " + code + ": %s Please contact your administrator."});
    }
  }
}
