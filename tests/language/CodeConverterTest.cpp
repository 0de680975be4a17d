// The code converter: the form pass in the three display modes, values and arrays, and its
// message dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LanguageInstallation.h"
#include "SampleForm.h"
#include "TButton.h"
#include "TCheckBox.h"
#include "TCodeConverter.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TMenuItem.h"
#include "TFont.h"
#include "TListBox.h"
#include "TListView.h"
#include "TMemo.h"
#include "TPopupMenu.h"
#include "TRadioGroup.h"
#include "TScreen.h"
#include "TStringAlignGrid.h"

namespace {

// A sample form with its list view rows, grid cells and an aligned grid filled in, and a
// converter made under the given installation.
class ConvertedForm {
 public:
  // The installation is declared first, so it is built before the form and the converter. The
  // converter is made only after the installation, so it takes that installation's code pages. The
  // rows, cells and aligned grid are filled in afterwards. The tests call the form pass later, so
  // everything filled in here is what that pass converts.
  ConvertedForm(const char* systemCodePage, const std::string& uiCodePage)
      : FInstallation(systemCodePage, uiCodePage), Form(CreateSampleForm()) {
    Converter = new TCodeConverter(Form.get());
    // A list view row whose caption is converted. Its subitem is expected unchanged in every mode
    // (see the checks on the subitem below).
    TListItem* item = Form->Get<TListView>("lvScheme")->GetItems()->Add();
    item->SetCaption("月底组合单");
    item->SubItems()->Add("二〇二四年");
    auto* grid = Form->Get<TStringGrid>("grSign");
    grid->SetCells(0, 0, "审核人");
    grid->SetCells(1, 1, "审核");
    // The aligned grid is created here with the form given to its constructor, and it is named so
    // the tests can tell it apart. Only cell (1,0) gets a text, only cell (1,1) gets a hint and a
    // font, and only column 1 gets items.
    AlignGrid = new TStringAlignGrid(Form.get());
    AlignGrid->SetName("grReceive");
    AlignGrid->SetColCount(2);
    AlignGrid->SetRowCount(2);
    AlignGrid->SetCells(1, 0, "接收人");
    AlignGrid->SetCellHint(1, 1, "选择用户");
    // Only cell (1,1) is given a font here. Cell (0,0) never gets one, so the form pass must leave
    // it null.
    AlignGrid->CellFontNeeded(1, 1);
    AlignGrid->ColItemsNeeded(1)->Add("邮件");
    AlignGrid->FixedRowFontNeeded(0);
  }

  template <class T>
  T* Get(const char* name) const {
    return Form->Get<T>(name);
  }

  // Declaration order matters: this member is initialised before Form, so the form is created
  // under these code pages.
  LanguageInstallation FInstallation;
  TObjectPtr<TfrmLangSample> Form;
  TCodeConverter* Converter = nullptr;
  TStringAlignGrid* AlignGrid = nullptr;
};

// One parameter set: Name becomes the test suffix, the two code pages go to LanguageInstallation,
// and Display is the kind the converter must report for them.
struct DisplayMode {
  const char* Name;
  const char* SystemCodePage;
  const char* UICodePage;
  TConvertKind Display;
};

class FormPassTest : public ::testing::TestWithParam<DisplayMode> {};

// What every mode must show: texts in the mode's script, fonts and owner-drawn styles.
TEST_P(FormPassTest, ConvertsEveryControlOfTheForm) {
  const DisplayMode& mode = GetParam();
  ConvertedForm sample(mode.SystemCodePage, mode.UICodePage);
  // Every expectation below is derived from mode.Display. A different kind would make them
  // meaningless, so the case stops here instead.
  ASSERT_EQ(sample.Converter->DisplayConvert(), mode.Display);
  sample.Converter->ConvertForm(sample.Form.get());

  // big5 holds only for ckGBToBig5, and changed holds for every kind but ckNone. So ckGBFontOnly
  // changes fonts and styles but keeps the GB texts. text picks the Big5 spelling only when big5
  // holds.
  bool big5 = mode.Display == ckGBToBig5;
  bool changed = mode.Display != ckNone;
  auto text = [big5](const char* gb, const char* big5Text) { return std::string(big5 ? big5Text : gb); };

  // The caption follows the system's script: a Big5 system draws it in Big5 whatever the mode.
  EXPECT_EQ(sample.Form->GetCaption(), std::string(mode.SystemCodePage) == "950" ? "組合單報表" : "组合单报表");
  // For example, in GBFontOnly (system 950, UI 936) the caption is Big5 because of the system, yet
  // the hint stays "选择条件".
  EXPECT_EQ(sample.Form->GetHint(), text("选择条件", "選擇條件"));
  EXPECT_EQ(sample.Get<TLabel>("lblOrder")->GetCaption(), text("组合单号", "組合單號"));
  EXPECT_EQ(sample.Get<TLabel>("lblOrder")->GetHint(), text("输入组合单号", "輸入組合單號"));
  EXPECT_EQ(sample.Get<TButton>("btnOK")->GetHint(), text("后台处理", "後臺處理"));
  EXPECT_EQ(sample.Get<TCheckBox>("chkCost")->GetCaption(), text("显示成本金额", "顯示成本金額"));
  EXPECT_EQ(sample.Get<TGroupBox>("grpStatus")->GetCaption(), text("审核状态", "審核狀態"));
  EXPECT_EQ(sample.Get<TRadioGroup>("rgSort")->GetItems()->Get(1), text("按组合日期", "按組合日期"));
  EXPECT_EQ(sample.Get<TListBox>("lstFooter")->GetItems()->Get(0), text("页尾", "頁尾"));
  EXPECT_EQ(sample.Get<TMemo>("mmNote")->GetLines()->Get(0), text("备注说明", "備註說明"));
  // In all four modes the edit keeps the same GB text.
  EXPECT_EQ(sample.Get<TEdit>("edName")->GetText(), "组合单") << "an edit's text is data, never converted";
  EXPECT_EQ(sample.Get<TMenuItem>("N2")->GetCaption(), text("开启(&O)", "開啟(&O)"));

  auto* list = sample.Get<TListView>("lvScheme");
  // Column captions and item captions are converted, but the subitem written in the constructor
  // must stay exactly as given.
  EXPECT_EQ(list->GetColumns()->Items(0)->GetCaption(), text("方案名称", "方案名稱"));
  EXPECT_EQ(list->GetItems()->Item(0)->GetCaption(), text("月底组合单", "月底組合單"));
  EXPECT_EQ(list->GetItems()->Item(0)->SubItems()->Get(0), "二〇二四年");
  EXPECT_EQ(sample.Get<TStringGrid>("grSign")->Cells(0, 0), text("审核人", "審核人"));
  EXPECT_EQ(sample.Get<TStringGrid>("grSign")->Cells(1, 1), text("审核", "審核"));
  TStringAlignGrid* grid = sample.AlignGrid;
  // Both spellings are the same here, so this check only shows that the cell survives the pass
  // intact.
  EXPECT_EQ(grid->Cells(1, 0), text("接收人", "接收人"));
  EXPECT_EQ(grid->CellHint(1, 1), text("选择用户", "選擇用戶"));
  EXPECT_EQ(grid->ColItems(1)->Get(0), text("邮件", "郵件"));
  EXPECT_EQ(grid->CellFont(0, 0), nullptr) << "only the fonts that were set are touched";

  // Fonts: SimSun in the mode's character set; untouched without a conversion.
  TFont* font = sample.Get<TLabel>("lblOrder")->GetFont();
  // The charset is only compared when a conversion ran. Otherwise the label keeps MS Sans Serif
  // with DEFAULT_CHARSET.
  TFontCharset charset = big5 ? CHINESEBIG5_CHARSET : GB2312_CHARSET;
  EXPECT_EQ(font->GetName(), changed ? "SimSun" : "MS Sans Serif");
  EXPECT_EQ(font->GetCharset(), changed ? charset : DEFAULT_CHARSET);
  // The grid's own fonts belong to its class-specific pass, which only text conversions run.
  EXPECT_EQ(grid->CellFont(1, 1)->GetCharset(), big5 ? charset : DEFAULT_CHARSET);
  // Under GBFontOnly the label's font turns GB2312, but both grid fonts stay DEFAULT_CHARSET,
  // because only GBToBig5 runs the grid pass.
  EXPECT_EQ(grid->FixedRowFont(0)->GetCharset(), big5 ? charset : DEFAULT_CHARSET);

  // Owner drawing: combo boxes end owner-draw fixed when texts change, variable with fonts only.
  auto* status = sample.Get<TComboBox>("cboStatus");
  auto* kind = sample.Get<TComboBox>("cboKind");
  // cboStatus has three outcomes: csOwnerDrawFixed for GBToBig5, csOwnerDrawVariable for
  // GBFontOnly and csDropDown for None. cboKind becomes csOwnerDrawFixed under any change.
  TComboBoxStyle dropDown = big5 ? csOwnerDrawFixed : changed ? csOwnerDrawVariable : csDropDown;
  EXPECT_EQ(status->GetStyle(), dropDown);
  EXPECT_EQ(kind->GetStyle(), changed ? csOwnerDrawFixed : csDropDownList);
  EXPECT_EQ(status->GetItems()->Get(1), text("已审核", "已審核"));
  // Only the GBToBig5 mode moves cboStatus to index 0. In the other modes it stays at -1.
  EXPECT_EQ(status->GetItemIndex(), big5 ? 0 : -1) << "a traditional interface selects the first item";
  EXPECT_EQ(kind->GetItemIndex(), 1) << "the selection survives the new item texts";
  EXPECT_EQ(sample.Get<TListBox>("lstFooter")->GetStyle(), changed ? lbOwnerDrawFixed : lbStandard);
  EXPECT_EQ(sample.Get<TPopupMenu>("muOperation")->GetOwnerDraw(), changed);
  // The screen's hint font is only checked when something changed. Under ckNone it is not asserted
  // at all.
  if (changed) EXPECT_EQ(Screen->GetHintFont()->GetCharset(), charset);
}

// The last mode passes an empty UI code page with a 950 system and still expects ckGBToBig5. The
// name lambda turns each Name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Modes, FormPassTest,
                         ::testing::Values(DisplayMode{"None", "936", "936", ckNone},
                                           DisplayMode{"GBFontOnly", "950", "936", ckGBFontOnly},
                                           DisplayMode{"GBToBig5", "936", "950", ckGBToBig5},
                                           DisplayMode{"GBToBig5OnBig5System", "950", "", ckGBToBig5}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The third installation argument is the database code page, which gives UI 950 over a GB
// database. The installation is declared before the converter, so it exists when the converter is
// made.
class ValueConversionTest : public ::testing::Test {
 protected:
  // UI 950 on a GB database: both conversions are GB -> Big5.
  LanguageInstallation FInstallation{"950", "950", "936"};
  // The converter here has a null owner; it only converts values and is never given a form.
  TObjectPtr<TCodeConverter> FConverter{new TCodeConverter(nullptr)};
};

// These cases show that converting kinds turn numbers into their text, while ckNone leaves them as
// numbers. Empty, Null and "" pass through under a converting kind. ckGBFontOnly leaves texts
// alone. A string given in code page 936 is converted as well.
TEST_F(ValueConversionTest, ScalarsBecomeConvertedTexts) {
  struct Case {
    TConvertKind Kind;
    Variant Value;
    Variant Expected;
  } cases[] = {
      {ckGBToBig5, Variant("组合单"), Variant("組合單")},
      {ckBig5ToGB, Variant("組合單"), Variant("组合单")},
      {ckGBToBig5, Variant(int32_t{5}), Variant("5")},
      {ckGBToBig5, Variant(2.5), Variant("2.5")},
      {ckGBToBig5, Variant::Ansi("\xd7\xe9\xba\xcf", 936), Variant("組合")},
      {ckGBToBig5, Variant(), Variant()},
      {ckGBToBig5, Variant::Null(), Variant::Null()},
      {ckGBToBig5, Variant(""), Variant("")},
      {ckNone, Variant("组合单"), Variant("组合单")},
      {ckNone, Variant(int32_t{5}), Variant(int32_t{5})},
      {ckGBFontOnly, Variant("组合单"), Variant("组合单")},
  };
  // On failure the message prints the kind as a number together with the value's text.
  for (const Case& c : cases)
    EXPECT_EQ(FConverter->ConvertVariant(c.Kind, c.Value), c.Expected) << "kind " << int(c.Kind) << " " << VarToStr(c.Value);
}

TEST_F(ValueConversionTest, ArraysAreConvertedElementByElementAndRecursively) {
  // The range array is nested inside the request, so the inner array is converted element by
  // element as well. The integer 3 becomes "3", while empty and Null stay as they are.
  Variant range = Variant::ArrayOf({Variant("\x04"), Variant("组合单A"), Variant("组合单Z")});
  Variant request = Variant::ArrayOf({Variant("审核"), Variant(int32_t{3}), range, Variant(), Variant::Null()});
  Variant converted = FConverter->ConvertVariant(ckGBToBig5, request);
  Variant expectedRange = Variant::ArrayOf({Variant("\x04"), Variant("組合單A"), Variant("組合單Z")});
  EXPECT_EQ(converted, Variant::ArrayOf({Variant("審核"), Variant("3"), expectedRange, Variant(), Variant::Null()}));
  // The result is a new array: the request still holds the GB text afterwards.
  EXPECT_EQ(request[0], Variant("审核")) << "the caller's array is left alone";

  // Going by the Put, At and LowBound calls below, the first dimension runs 1..2 and the second
  // 0..1. Element (2,1) is never set and stays empty after conversion.
  Variant grid = Variant::Array2(1, 2, 0, 1);
  grid.Put(1, 0, Variant("页尾"));
  grid.Put(1, 1, Variant::ArrayOf({Variant("审核"), Variant(int32_t{7})}));
  grid.Put(2, 0, Variant(int32_t{20240115}));
  Variant twoDim = FConverter->ConvertVariant(ckGBToBig5, grid);
  EXPECT_EQ(twoDim.At(1, 0), Variant("頁尾"));
  EXPECT_EQ(twoDim.At(1, 1), Variant::ArrayOf({Variant("審核"), Variant("7")}));
  EXPECT_EQ(twoDim.At(2, 0), Variant("20240115"));
  EXPECT_TRUE(twoDim.At(2, 1).IsEmpty());
  EXPECT_EQ(twoDim.LowBound(1), 1);
}

// With a GB database and a Big5 UI, both the data direction and the text direction go GB to Big5
// toward the UI and back again the other way. An empty string maps to an empty string either way.
TEST_F(ValueConversionTest, DirectionsFollowTheSettings) {
  EXPECT_EQ(FConverter->DataToUI(Variant("组合单")), Variant("組合單"));
  EXPECT_EQ(FConverter->TextToUI(Variant("组合单")), Variant("組合單"));
  EXPECT_EQ(FConverter->UIToData(Variant("組合單")), Variant("组合单"));
  EXPECT_EQ(FConverter->UIToText(Variant("組合單")), Variant("组合单"));
  EXPECT_EQ(FConverter->ToBig5(""), "");
  EXPECT_EQ(FConverter->ToGB(""), "");
}

// When all three code pages are GB, no translator is loaded. Without one, even an explicit
// ckGBToBig5 request returns its text as given.
TEST(CodeConverterSettingsTest, WithoutAnyConversionValuesPassUnchanged) {
  LanguageInstallation installation("936", "936", "936");
  TObjectPtr<TCodeConverter> converter(new TCodeConverter(nullptr));
  EXPECT_FALSE(converter->HasTranslator());
  EXPECT_EQ(converter->DataToUI(Variant("組合單")), Variant("組合單"));
  EXPECT_EQ(converter->UIToData(Variant("组合单")), Variant("组合单"));
  EXPECT_EQ(converter->ConvertVariant(ckGBToBig5, Variant("组合单")), Variant("组合单"));
}

// A GB interface over a Big5 database still converts its data, though nothing of the display
// needs the translator.
TEST(CodeConverterSettingsTest, DataOfABig5DatabaseIsConvertedForAGBInterface) {
  // The display kind and the data kind are chosen separately. Here the display needs nothing, so
  // TextToUI is a no-op while the data still goes Big5 to GB.
  LanguageInstallation installation("936", "936", "950");
  TObjectPtr<TCodeConverter> converter(new TCodeConverter(nullptr));
  EXPECT_EQ(converter->DisplayConvert(), ckNone);
  EXPECT_EQ(converter->DataConvert(), ckBig5ToGB);
  EXPECT_EQ(converter->DataToUI(Variant("組合單")), Variant("组合单"));
  EXPECT_EQ(converter->UIToData(Variant("组合单")), Variant("組合單"));
  EXPECT_EQ(converter->TextToUI(Variant("组合单")), Variant("组合单"));
}

// Every named kind, ckNone included, sets SimSun. Only ckGBToBig5 picks the Big5 charset; the
// others pick GB2312. The int 3, cast to the kind type, leaves the font untouched. Unlike the form
// pass, this call changes the font even under ckNone.
TEST(CodeConverterFontTest, FontRuleByKind) {
  struct Case {
    int Kind;
    const char* Name;
    TFontCharset Charset;
  } cases[] = {{ckNone, "SimSun", GB2312_CHARSET},
               {ckBig5ToGB, "SimSun", GB2312_CHARSET},
               {ckGBToBig5, "SimSun", CHINESEBIG5_CHARSET},
               {ckGBFontOnly, "SimSun", GB2312_CHARSET},
               {3, "Tahoma", ANSI_CHARSET}};
  for (const Case& c : cases) {
    // Each case starts from a fresh Tahoma/ANSI font, so a case where no rule fires shows those
    // original values.
    TObjectPtr<TFont> font(new TFont());
    font->SetName("Tahoma");
    font->SetCharset(ANSI_CHARSET);
    TCodeConverter::SetFontCharset(static_cast<TConvertKind>(c.Kind), font.get());
    EXPECT_EQ(font->GetName(), c.Name) << c.Kind;
    EXPECT_EQ(font->GetCharset(), c.Charset) << c.Kind;
  }
}

class MessageDialogTest : public ::testing::Test {
 protected:
  // The modal driver set in Show captures a local by reference, so it has to be removed before the
  // next test.
  void TearDown() override { Application->SetModalDriver(nullptr); }

  // Shows the message from a converter on an owner form and answers what the dialog showed.
  struct Shown {
    int Result = -1;
    bool Appeared = false;
    std::string Message;
    std::string Caption;
    TFontCharset Charset = DEFAULT_CHARSET;
  };
  // The installation and the owner live only for this call. The owner starts minimized. Once the
  // dialog has been shown, the owner must be back to normal; if no dialog appeared, it must still
  // be minimized.
  Shown Show(const char* systemCodePage, const char* uiCodePage, const std::string& message) {
    LanguageInstallation installation(systemCodePage, uiCodePage);
    TObjectPtr<TForm> owner(CreateObject<TForm>(Application));
    owner->SetCaption("组合单报表");
    owner->SetWindowState(wsMinimized);
    auto* converter = new TCodeConverter(owner.get());
    Shown shown;
    // The driver stands in for the user: it records what the dialog shows and then answers Yes.
    Application->SetModalDriver([&shown](TForm& dialog) {
      shown.Appeared = true;
      shown.Message = dynamic_cast<TControl*>(dialog.FindComponent("Message"))->GetCaption();
      shown.Caption = dialog.GetCaption();
      shown.Charset = dialog.GetFont()->GetCharset();
      dialog.SetModalResult(mrYes);
    });
    shown.Result = converter->ShowMessageDlg(message, mtConfirmation, mbYesNo);
    // This check runs inside the helper, so each test also verifies the owner's window state.
    EXPECT_EQ(owner->GetWindowState(), shown.Appeared ? wsNormal : wsMinimized);
    return shown;
  }
};

// On a GB system with a GB interface, the message gets six trailing blanks, the owner's caption
// and the GB2312 font.
TEST_F(MessageDialogTest, AGBInterfaceGetsSixBlanksTheOwnersCaptionAndTheGBFont) {
  Shown shown = Show("936", "936", "确实要删除此方案吗？");
  EXPECT_EQ(shown.Result, mrYes);
  EXPECT_EQ(shown.Message, "确实要删除此方案吗？      ");
  EXPECT_EQ(shown.Caption, "组合单报表");
  EXPECT_EQ(shown.Charset, GB2312_CHARSET);
}

// When both pages are 950, no blanks are added and the font uses the Big5 charset.
TEST_F(MessageDialogTest, ATraditionalInterfaceOnABig5SystemGetsNoBlanksAndTheBig5Font) {
  Shown shown = Show("950", "950", "確實要刪除此方案嗎？");
  EXPECT_EQ(shown.Message, "確實要刪除此方案嗎？");
  EXPECT_EQ(shown.Charset, CHINESEBIG5_CHARSET);
}

// An empty message returns 0 without calling the driver, so the owner also stays minimized.
TEST_F(MessageDialogTest, AnEmptyMessageShowsNothing) {
  Shown shown = Show("936", "936", "");
  EXPECT_EQ(shown.Result, 0);
  EXPECT_FALSE(shown.Appeared);
}

}  // namespace
