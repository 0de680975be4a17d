// The report layer on the assembly-order form: output flags, footer and sign-off IDs and the
// program's read-only defaults, date types, the extension name, the order-number lookup and the
// input the form refuses to send.

#include <array>

#include "JsonVariant.h"
#include "Messages.h"
#include "ReportFixture.h"
#include "TBitBtn.h"
#include "TBitCheckBox.h"
#include "TComboBox.h"
#include "TF2Button.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TKwEdit.h"
#include "TSelectPanel.h"
#include "TGroupBox.h"
#include "TStrings.h"

using json = nlohmann::json;

namespace {

// Helpers read the options part of the built request and drive the footer and sign-off edits
// through the form's own enter and exit handlers.
class ReportLayerTest : public ReportFixture {
 protected:
  // Job part 2 as zero-based JSON, so option 8 (the footer) is index 7; valid only after
  // BuildRequest.
  json Options() { return VariantToJson(Form->Request[2]); }
  int OutputFlagsSent() {
    EXPECT_TRUE(Form->BuildRequest());
    // Environment element 13 carries the output flags: 1 for the report file and 2 for HTML, so
    // both ticked give 3.
    return Form->Request[0][13].ToInt();
  }
  // The user types an ID into the footer or sign-off edit and leaves it.
  void TypeAndLeave(TKwEdit* edit, const std::string& text) {
    // Entering first records the ID the edit held; leaving with that same ID triggers no check, as
    // UnchangedOrLookedUpIdsAreNotCheckedAgain shows.
    Form->edNoteIDEnter(edit);
    edit->SetText(text);
    if (edit == Form->edNoteID)
      Form->edNoteIDExit(edit);
    else
      Form->edSignInIDExit(edit);
  }
  std::vector<std::string> Lines(TKwEdit* a, TKwEdit* b, TKwEdit* c) {
    return {a->GetText(), b->GetText(), c->GetText()};
  }
};

// At least one of report file and HTML stays ticked. Unticking the last one is refused with
// message I;000005 in one dialog and the box stays ticked, so the flags sent still match the
// boxes.
TEST_F(ReportLayerTest, OutputBoxesAlwaysShowTheFlagsSent) {
  struct Case {
    const char* Name;
    std::vector<const char*> Clicks;
    int Flags;
    bool View, Html;
    bool Refused;
  } cases[] = {
      {"report file only, as created", {}, 1, true, false, false},
      {"HTML added", {"chkHTML"}, 3, true, true, false},
      {"report file taken away while HTML is ticked", {"chkHTML", "chkView"}, 2, false, true, false},
      {"the last box unticked stays ticked", {"chkView"}, 1, true, false, true},
      {"HTML alone, then unticked", {"chkHTML", "chkView", "chkHTML"}, 2, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Open());
    for (const char* name : c.Clicks) static_cast<TBitCheckBox*>(Form->FindComponent(name))->Click();
    EXPECT_EQ(Form->chkView->GetChecked(), c.View);
    EXPECT_EQ(Form->chkHTML->GetChecked(), c.Html);
    // Direct printing stays unticked in every case.
    EXPECT_FALSE(Form->chkDirectPrint->GetChecked());
    EXPECT_EQ(OutputFlagsSent(), c.Flags);
    const auto codes = MessageCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "I;000005"), c.Refused ? 1 : 0);
    EXPECT_EQ(Dialogs.size(), c.Refused ? 1u : 0u);
    Form->Free();
    Dialogs.clear();
    // Clears the recorded host calls so the next case counts only its own message codes.
    Context->Calls.clear();
  }
}

// Known IDs fill the three lines from the store. An unknown ID, or a footer ID typed into the
// sign-off edit, is warned about with W;000004 plus R;100235 or R;100236, keeps the typed text and
// leaves the previous lines.
TEST_F(ReportLayerTest, TypedFooterAndSignOffIdsAreChecked) {
  struct Case {
    const char* Name;
    bool Footer;
    const char* Typed;
    bool Accepted;
    std::vector<std::string> LinesAfter;
  } cases[] = {
      {"known footer", true, "F003", true, {"本报表供年度审计使用", "数据截至制表日期", "如有疑问请联系财务部"}},
      {"known sign-off", false, "S002", true, {"经办：", "主管：", ""}},
      {"footer emptied", true, "", true, {"", "", ""}},
      // The user's entries stay for correcting; the lines are the previous footer's.
      {"unknown footer", true, "F999", false, {"本报表仅供内部使用", "", ""}},
      {"sign-off ID of the footer kind", false, "F002", false, {"制表：", "审核：", "核准："}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Open());
    TKwEdit* id = c.Footer ? Form->edNoteID : Form->edSignInID;
    const std::array<TKwEdit*, 3> lines = c.Footer ? std::array{Form->edNote1, Form->edNote2, Form->edNote3}
                                                   : std::array{Form->edSignIn1, Form->edSignIn2, Form->edSignIn3};
    TypeAndLeave(id, c.Typed);
    // The typed text stays in the edit even when refused.
    EXPECT_EQ(id->GetText(), c.Typed);
    EXPECT_EQ(Lines(lines[0], lines[1], lines[2]), c.LinesAfter);
    const auto codes = MessageCodes();
    const bool warned = std::find(codes.begin(), codes.end(), "W;000004") != codes.end();
    EXPECT_EQ(warned, !c.Accepted);
    if (!c.Accepted) {
      EXPECT_NE(std::find(codes.begin(), codes.end(), c.Footer ? "R;100235" : "R;100236"), codes.end());
      // Leaving again, or submitting, does not let the unknown ID through.
      Dialogs.clear();
      // A refused ID also stops BuildRequest, with exactly one dialog, and is still not replaced.
      EXPECT_FALSE(Form->BuildRequest());
      EXPECT_EQ(Dialogs.size(), 1u);
      EXPECT_EQ(id->GetText(), c.Typed);
    } else {
      ASSERT_TRUE(Form->BuildRequest());
      // Sign-off is option 7 (index 6) and footer option 8 (index 7); element 2 is the ID and
      // elements 3 to 5 are the three lines.
      const json value = Options()[c.Footer ? 7 : 6];
      EXPECT_EQ(value[2], c.Typed);
      EXPECT_EQ(json({value[3], value[4], value[5]}), json(c.LinesAfter));
    }
    Form->Free();
    Dialogs.clear();
    Context->Calls.clear();
  }
}

TEST_F(ReportLayerTest, UnchangedOrLookedUpIdsAreNotCheckedAgain) {
  ASSERT_TRUE(Open());
  Context->Calls.clear();
  // F001 is already the footer's ID, so leaving with it asks the host for no CheckValue.
  TypeAndLeave(Form->edNoteID, "F001");
  EXPECT_EQ(CallCount("CheckValue"), 0u);

  // Lookup row: the ID, a name, then the three lines taken into edNote1 to edNote3.
  Context->LookupAnswers.push_back(Rows({{"F002", "机密报表", "机密文件，请勿外传", "打印后请妥善保管", ""}}));
  Form->edNoteIDEnter(Form->edNoteID);
  Form->LookupRequest(VK_F2, Form->edNoteID);
  // Leaving after a lookup does not check the chosen ID again: one F2GetData call and no
  // CheckValue.
  Form->edNoteIDExit(Form->edNoteID);
  EXPECT_EQ(Form->edNoteID->GetText(), "F002");
  EXPECT_EQ(Lines(Form->edNote1, Form->edNote2, Form->edNote3),
            (std::vector<std::string>{"机密文件，请勿外传", "打印后请妥善保管", ""}));
  EXPECT_EQ(CallCount("F2GetData"), 1u);
  EXPECT_EQ(CallCount("CheckValue"), 0u);
  EXPECT_TRUE(Dialogs.empty());
}

TEST_F(ReportLayerTest, DefaultsThatMayNotBeChangedMakeTheGroupReadOnly) {
  // Stored defaults for ZELR07 with footer F003 and sign-off S002; with these the footer group
  // opens read-only with its button disabled, while the sign-off group stays editable.
  Store->AddReportDefaults({"ZELR07", "F003", "N", "N", "本报表供年度审计使用", "数据截至制表日期", "如有疑问请联系财务部",
                            "S002", "Y", "N", "经办：", "主管：", ""});
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Form->btnNote->GetEnabled());
  for (TKwEdit* edit : {Form->edNoteID, Form->edNote1, Form->edNote2, Form->edNote3}) EXPECT_TRUE(edit->GetReadOnly());
  EXPECT_TRUE(Form->btnSignIn->GetEnabled());
  for (TKwEdit* edit : {Form->edSignInID, Form->edSignIn1}) EXPECT_FALSE(edit->GetReadOnly());

  // F2 in the read-only ID edit opens no lookup and changes nothing.
  Context->LookupAnswers.push_back(Rows({{"F001", "内部报表", "本报表仅供内部使用", "", ""}}));
  // No F2GetData call is made, so the queued F001 row stays for the next lookup.
  Form->LookupRequest(VK_F2, Form->edNoteID);
  EXPECT_EQ(CallCount("F2GetData"), 0u);
  EXPECT_EQ(Form->edNoteID->GetText(), "F003");
  EXPECT_EQ(Form->edNote1->GetText(), "本报表供年度审计使用");

  // The editable group takes the queued answer.
  Form->LookupRequest(VK_F2, Form->edSignInID);
  EXPECT_EQ(CallCount("F2GetData"), 1u);
  EXPECT_EQ(Form->edSignInID->GetText(), "F001");

  ASSERT_TRUE(Form->BuildRequest());
  // The footer is sent from the stored defaults: F003 and its three lines, not printed on every
  // page.
  EXPECT_EQ(Options()[7], json({"每页打印页脚", false, "F003", "本报表供年度审计使用", "数据截至制表日期", "如有疑问请联系财务部"}));
}

// SYS026 1 offers five date types and 2 offers three. Sys001 picks the type sent, and 5, beyond
// the three offered, sends type 0 with empty text.
TEST_F(ReportLayerTest, CompaniesWithoutMinguoYearsLoseThoseDateTypes) {
  struct Case {
    const char* Sys026;
    const char* Sys001;
    int Items;
    json Sent;
  } cases[] = {
      {"1", "4", 5, {4, "民国年 YYMMDD"}},
      {"2", "1", 3, {1, "公历 YYYYMMDD"}},
      {"2", "3", 3, {3, "公历 DDMMYYYY"}},
      {"2", "5", 3, {0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Sys026) + "/" + c.Sys001);
    // Both values are set before Open so the opened form shows their effect.
    Store->SetSysInfo("KWT01", "SYS026", c.Sys026);
    Store->SetSysInfo("KWT01", "Sys001", c.Sys001);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Form->cboDateType->GetItems()->Count(), c.Items);
    Form->edPrintDate->SetText("");
    ASSERT_TRUE(Form->BuildRequest()) << testing::PrintToString(Dialogs);
    EXPECT_EQ(Options()[8], c.Sent);
    Form->Free();
  }
}

// Without a fixture: the name is trimmed, upper-cased and cut to ten characters, so abcdefghijkl
// is stored as ABCDEFGHIJ and the empty name stays empty.
TEST(ExtensionName, UpperCaseTrimmedAndAtMostTenCharacters) {
  ScopedEnv codePage("KW_SYSTEM_CODEPAGE", "936");
  TObjectPtr<TfrmZelr07> form(dynamic_cast<TfrmZelr07*>(frmBaseGeneClass->Create(nullptr)));
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"a", "A"}, {" ab ", "AB"}, {"abcdefghijkl", "ABCDEFGHIJ"}, {"abcdefghij", "ABCDEFGHIJ"}};
  for (const auto& [given, stored] : cases) {
    form->SetExtensionName(given);
    EXPECT_EQ(form->ExtensionName, stored) << given;
  }
}

// The order edit holds a four-character type and an eleven-character number padded with spaces and
// shown with a dash. GetText drops the dash and the packed value drops the spaces, so type MO with
// 20251201001 is sent as MO20251201001.
TEST_F(ReportLayerTest, OrderLookupWritesTheChosenOrderExactly) {
  struct Case {
    const char* Name;
    const char* Type;
    const char* Number;
    const char* Shown;     // what the edit shows
    const char* Value;     // the value read back from the edit
    const char* Packed;    // the order as the request carries it
  } cases[] = {
      {"eleven-character number", "5101", "20251201001", "5101-20251201001", "510120251201001",
       "510120251201001"},
      {"shorter number padded", "MO01", "123456789", "MO01-123456789  ", "MO01123456789  ", "MO01123456789"},
      {"shorter type padded", "MO", "20251201001", "MO  -20251201001", "MO  20251201001", "MO20251201001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Open());
    TKirMaskEdit* edit = Form->sp01->BeginEdit();
    Context->LookupAnswers.push_back(Rows({{c.Type, c.Number}}));
    Form->LookupRequest(VK_F2, edit);
    EXPECT_EQ(edit->GetEditText(), c.Shown);
    EXPECT_EQ(edit->GetText(), c.Value);
    ASSERT_TRUE(Form->BuildRequest());
    // Option 1's from value, the element after the range marker.
    EXPECT_EQ(Options()[0][1], c.Packed);
    EXPECT_TRUE(Dialogs.empty());
    Form->Free();
  }
}

TEST_F(ReportLayerTest, OrderListRowsAreTheChosenOrders) {
  ASSERT_TRUE(Open());
  Form->sp01->SetUserChoice(false);
  Context->LookupAnswers.push_back(Rows({{"5101", "20251201001"}, {"MO01", "123456789"}}));
  Form->LookupRequest(VK_F2, Form->sp01->ListView());
  TKirListView* list = Form->sp01->ListView();
  ASSERT_EQ(list->GetItems()->Count(), 2);
  EXPECT_EQ(list->GetItems()->Item(0)->GetCaption(), "5101-20251201001");
  // List captions use the same padded, dashed form as the edit.
  EXPECT_EQ(list->GetItems()->Item(1)->GetCaption(), "MO01-123456789  ");
}

// A twelve-character number, a five-character type and a number holding a dash are each refused
// with W;000004, leaving the edit's previous order in place.
TEST_F(ReportLayerTest, OrdersTheFieldsCannotHoldAreRefused) {
  ASSERT_TRUE(Open());
  TKirMaskEdit* edit = Form->sp01->BeginEdit();
  edit->SetText("510120250101001");
  for (const std::vector<std::string>& answer : {std::vector<std::string>{"5101", "202512010012"},
                                                  std::vector<std::string>{"51010", "20251201001"},
                                                  std::vector<std::string>{"5101", "2025-1201"}}) {
    Context->LookupAnswers.push_back(Rows({answer}));
    Form->LookupRequest(VK_F2, edit);
    EXPECT_EQ(edit->GetEditText(), "5101-20250101001") << answer[0] << "-" << answer[1];
  }
  const auto codes = MessageCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "W;000004"), 3);

  Form->sp01->SetUserChoice(false);
  Context->LookupAnswers.push_back(Rows({{"5101", "202512010012"}, {"5101", "20251201002"}}));
  // In the list only the row that fits is added; the row with the twelve-character number is
  // dropped.
  Form->LookupRequest(VK_F2, Form->sp01->ListView());
  ASSERT_EQ(Form->sp01->ListView()->GetItems()->Count(), 1);
  EXPECT_EQ(Form->sp01->ListView()->GetItems()->Item(0)->GetCaption(), "5101-20251201002");
}

TEST_F(ReportLayerTest, DateThatDoesNotExistIsNotSent) {
  ASSERT_TRUE(Open());
  Form->sp02->BeginEdit()->SetText("2025/02/30");
  Form->sp02->EndEdit()->SetText("2025/03/31");
  // February 30 makes BuildRequest fail with E;000005, and the typed date is left in the edit.
  EXPECT_FALSE(Form->BuildRequest());
  const auto codes = MessageCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), "E;000005"), codes.end());
  EXPECT_EQ(Form->sp02->BeginEdit()->GetText(), "2025/02/30");
}

TEST_F(ReportLayerTest, DirectQueryFollowsTheServerAndTheProgramsRestriction) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Form->btnQuery->GetEnabled());
  EXPECT_TRUE(Form->btnDesign->GetEnabled());
  Form->Free();
  // A program row stored for ZELR07 disables the direct query on the next Open, while design stays
  // available.
  Store->AddProgram({"ZELR07", "组合单清单", "BOM", "R", "Y", "890607", "組合單清單", "Assembly Order List", "Y"});
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Form->btnQuery->GetEnabled());
  EXPECT_TRUE(Form->btnDesign->GetEnabled());
}

TEST_F(ReportLayerTest, SchemesCoverTheConditionsFooterAndSignOff) {
  ASSERT_TRUE(Open());
  // Scheme fields list the condition controls and both the footer and sign-off groups, each with
  // the property saved; the output boxes, date type and print date are not among them.
  EXPECT_EQ(Form->SchemeFields,
            "sp01.style;sp02.style;sp05.style;rg06.itemindex;cbo03.itemindex;chk04.checked;"
            "edNoteID.text;edNote1.text;edNote2.text;edNote3.text;chkNoteEPPrint.checked;"
            "edSignInID.text;edSignIn1.text;edSignIn2.text;edSignIn3.text;chkSignInEPPrint.checked;");
}

TEST(WebReportAddress, QueryValuesArePercentEncoded) {
  // Query values are percent-encoded: space as %20, quote as %27, & as %26 and = as %3D, while
  // letters, digits and the hyphen pass unchanged. The viewer path /Server/ReportView.aspx is
  // appended to the base.
  EXPECT_EQ(BuildWebReportAddress("http://127.0.0.1:8080/WebReport",
                                  {{"UserID", "U001"}, {"CompanyID", "KWT 01"}, {"IsPageBreak", "'N'"}, {"X", "a&b=c"}}),
            "http://127.0.0.1:8080/WebReport/Server/ReportView.aspx?UserID=U001&CompanyID=KWT%2001&IsPageBreak=%27N%27"
            "&X=a%26b%3Dc");
  // An empty value still keeps its name and equals sign.
  EXPECT_EQ(BuildWebReportAddress("http://h", {{"Culture", "zh-CHS"}, {"ExtName", ""}}),
            "http://h/Server/ReportView.aspx?Culture=zh-CHS&ExtName=");
}

}  // namespace

namespace {

// The shipped English language files on an English installation: the report layer's and the
// form's own texts, and a company without Minguo years keeps three date types after translation.
TEST_F(ReportLayerTest, EnglishInstallationShowsTheLanguageFiles) {
  // Rewrites the installation's settings with UI code page 437 before Open; the database code page
  // stays 936.
  FDir.Write("inst/OrvaneC.ini",
             "[Server Information]\r\nComputerName=127.0.0.1\r\nServerPort=211\r\n[CodePage]\r\nUICodePage=437"
             "\r\nDBCodePage=936\r\n");
  // Copies the shipped English language files from the source tree named by KW_SOURCE_DIR into the
  // installation.
  for (const char* file : {"TfrmBaseGene.Lng", "TfrmBaseRpt.Lng", "TfrmZelr07.Lng"})
    FDir.Write(std::string("inst/MultiLanguage/ENG/") + file,
               ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/language/MultiLanguage/ENG/" + file));
  // SYS026 2 leaves three date types, which the translated list must keep.
  Store->SetSysInfo("KWT01", "SYS026", "2");
  ASSERT_TRUE(Open());
  EXPECT_EQ(Form->btnOk->GetCaption(), "Background");
  EXPECT_EQ(Form->chk04->GetCaption(), "Print cost amounts");
  EXPECT_EQ(Form->grpNote->GetCaption(), "Page footer");
  EXPECT_EQ(Form->sp01->GetCaption(), "Assembly order No.");
  ASSERT_EQ(Form->cboDateType->GetItems()->Count(), 3);
  EXPECT_EQ(Form->cboDateType->GetItems()->Strings(0), "Gregorian YYYYMMDD");
  // The first translated type is the one selected.
  EXPECT_EQ(Form->cboDateType->GetItemIndex(), 0);
}

}  // namespace
