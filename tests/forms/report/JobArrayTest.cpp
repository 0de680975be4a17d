// The job array of the assembly-order report as the form builds it for several condition sets:
// every element of the environment, the captions and the values, against the seeded company's
// defaults (footer F001, sign-off S001, date type 1).

#include <functional>

#include "JsonVariant.h"
#include "Messages.h"
#include "TBitCheckBox.h"
#include "ReportFixture.h"
#include "TComboBox.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TKwRadioGroup.h"
#include "TSelectPanel.h"

using json = nlohmann::json;

namespace {

// Heads each range condition in the expected options, followed by its from and to values; L below
// heads the list condition, whose two values are arrays, as in the lookup case.
const std::string R = "\x04";
const std::string L = "\x05";

// Job part 1 is the same in every case: one caption and control name per option, in the order the
// options are sent, so the sign-off group (option 7) comes before the footer (option 8).
const json Captions = json::array({{"选择组合单号", "sp01"},
                                   {"选择组合日期", "sp02"},
                                   {"选择单据日期", "sp05"},
                                   {"选择排序", "rg06"},
                                   {"选择审核状态", "cbo03"},
                                   {"打印成本金额", "chk04"},
                                   {"签核", "grpSignIn"},
                                   {"页脚", "grpNote"},
                                   {"日期类型", "cboDateType"},
                                   {"制表日期", "edPrintDate"}});

// Options 7 to 10 with the program's defaults.
json WithDefaults(json own) {
  // Option 7, the sign-off: not printed on every page, with the seeded ID S001 and its three
  // lines.
  own.push_back({"每页打印签核", false, "S001", "制表：", "审核：", "核准："});
  // Option 8, the footer: F001 with one line and two empty ones.
  own.push_back({"每页打印页脚", false, "F001", "本报表仅供内部使用", "", ""});
  // Option 9 is date type 1 with its text; option 10, the print date, is expected empty.
  own.push_back({1, "公历 YYYYMMDD"});
  own.push_back("");
  return own;
}

using Setup = std::function<void(TfrmZelr07&, THostContext&)>;

// Types both ends of sp01's range into its begin and end edits, as a user would.
void OrderRange(TfrmZelr07& form, const std::string& from, const std::string& to) {
  form.sp01->BeginEdit()->SetText(from);
  form.sp01->EndEdit()->SetText(to);
}

void Dates(TSelectPanel* panel, const std::string& from, const std::string& to) {
  panel->BeginEdit()->SetText(from);
  panel->EndEdit()->SetText(to);
}

// One condition set: the user who opens the form, a setup run on the opened form and host context,
// the expected options 1 to 6, and the extension expected as the environment's last element.
struct JobCase {
  const char* Name;
  const char* User;
  Setup Conditions;
  json Options;  // values 1 to 6
  const char* Extension;
};

class JobArrayTest : public ReportFixture {};

TEST_F(JobArrayTest, ConditionSetsGiveTheWholeJobArray) {
  // Dates typed as 2005/12/31 to 2005/01/01 are sent ordered as 20050101 to 20051231, and a range
  // with only its start keeps an empty end. Sort index 1 also sets extension A, and cost printing
  // goes out as N either when unticked or when user U003 opens the form.
  const JobCase cases[] = {
      {"order range, both date ranges, approved, costs", "U001",
       [](TfrmZelr07& f, THostContext&) {
         OrderRange(f, "510120250101001", "510220251231999");
         Dates(f.sp02, "2025/01/01", "2025/06/30");
         Dates(f.sp05, "2025/02/01", "2025/02/28");
       },
       {{R, "510120250101001", "510220251231999"},
        {R, "20250101", "20250630"},
        {R, "20250201", "20250228"},
        {1, "组合日期"},
        {1, "已审核"},
        "Y"},
       ""},
      {"swapped and empty date ranges", "U001",
       [](TfrmZelr07& f, THostContext&) { Dates(f.sp02, "2005/12/31", "2005/01/01"); },
       {{R, "", ""}, {R, "20050101", "20051231"}, {R, "", ""}, {1, "组合日期"}, {1, "已审核"}, "Y"},
       ""},
      {"one-sided date range stays as given", "U001",
       [](TfrmZelr07& f, THostContext&) { Dates(f.sp05, "2025/03/01", ""); },
       {{R, "", ""}, {R, "", ""}, {R, "20250301", ""}, {1, "组合日期"}, {1, "已审核"}, "Y"},
       ""},
      {"document-date sort gives the extension A", "U001",
       [](TfrmZelr07& f, THostContext&) { f.rg06->SetItemIndex(1); },
       {{R, "", ""}, {R, "", ""}, {R, "", ""}, {2, "单据日期"}, {1, "已审核"}, "Y"},
       "A"},
      {"not approved", "U001", [](TfrmZelr07& f, THostContext&) { f.cbo03->SetItemIndex(1); },
       {{R, "", ""}, {R, "", ""}, {R, "", ""}, {1, "组合日期"}, {2, "未审核"}, "Y"}, ""},
      {"void", "U001", [](TfrmZelr07& f, THostContext&) { f.cbo03->SetItemIndex(2); },
       {{R, "", ""}, {R, "", ""}, {R, "", ""}, {1, "组合日期"}, {3, "作废"}, "Y"}, ""},
      {"all statuses", "U001", [](TfrmZelr07& f, THostContext&) { f.cbo03->SetItemIndex(3); },
       {{R, "", ""}, {R, "", ""}, {R, "", ""}, {1, "组合日期"}, {4, "全部"}, "Y"}, ""},
      {"cost amounts unticked by a user who may see them", "U001",
       [](TfrmZelr07& f, THostContext&) { f.chk04->SetChecked(false); },
       {{R, "", ""}, {R, "", ""}, {R, "", ""}, {1, "组合日期"}, {1, "已审核"}, "N"}, ""},
      {"user without the cost right", "U003", [](TfrmZelr07&, THostContext&) {},
       {{R, "", ""}, {R, "", ""}, {R, "", ""}, {1, "组合日期"}, {1, "已审核"}, "N"}, ""},
      {"order list from the lookup", "U001",
       [](TfrmZelr07& f, THostContext& host) {
         // Switches sp01 to the mode whose F2 answer fills the list view, so option 1 is sent
         // under L with lists instead of a range.
         f.sp01->SetUserChoice(false);
         // Packed orders join type and number: 5103 and 202501020 give 5103202501020, with no
         // padding.
         host.LookupAnswers.push_back(Rows({{"5101", "20250101001"}, {"5103", "202501020"}}));
         f.LookupRequest(VK_F2, f.sp01->ListView());
       },
       {{L, json::array({"510120250101001"}), json::array({"5103202501020"})},
        {R, "", ""},
        {R, "", ""},
        {1, "组合日期"},
        {1, "已审核"},
        "Y"},
       ""},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Open(c.User));
    c.Conditions(*Form, *Context);
    ASSERT_TRUE(Form->BuildRequest()) << testing::PrintToString(Dialogs);
    const Variant& job = Form->Request;
    ASSERT_EQ(job.LowBound(), 0);
    ASSERT_EQ(job.HighBound(), 2);
    for (int part = 0; part <= 2; ++part) EXPECT_EQ(job[part].LowBound(), 1);
    json environment = VariantToJson(job[0]);
    // Elements 7 and 11 (one-based) hold dates of the moment, so their JSON copies at indices 6
    // and 10 are masked before comparing.
    EXPECT_EQ(job[0][7].VType(), varDate);
    EXPECT_EQ(job[0][11].VType(), varDate);
    environment[6] = environment[10] = "time";
    // Fourteen elements, matching the form's EnvCount, with 10 options after the program ID and
    // the case's user and extension at their places.
    EXPECT_EQ(environment, json({"ZELR07", 14, 10, "KWT01", c.User, "KWTDEMO", "time", "ZELR07S.Class1", "R", 0,
                                 "time", "", 1, c.Extension}));
    EXPECT_EQ(VariantToJson(job[1]), Captions);
    EXPECT_EQ(VariantToJson(job[2]), WithDefaults(c.Options));
    EXPECT_TRUE(Dialogs.empty()) << testing::PrintToString(Dialogs);
    Form->Free();
    Dialogs.clear();
  }
}

}  // namespace
