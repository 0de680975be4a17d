// Every control placed by a form description, its properties and references applied by name.

#include "ControlsFixture.h"
#include "FormResources.h"
#include "TBitCheckBox.h"
#include "TDBLabel.h"
#include "TExtPageControl.h"
#include "TF2Button.h"
#include "TKirCheckBox.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TKwBtnDBEdit.h"
#include "TKwDBEdit.h"
#include "TKwEdit.h"
#include "TKwRadioGroup.h"
#include "TKwSpinEdit.h"
#include "TSelectPanel.h"
#include "TPanel.h"
#include "TTabSheet.h"

namespace {

// The form class that the description names. It publishes sp02TypeClick by name so the
// description's OnTypeClick entry can bind to it.
class TControlsForm : public TForm {
 public:
  explicit TControlsForm(TComponent* owner) : TForm(owner) {}
  // The class info is built once, on the first call, and shared by every later call through the
  // function-local static.
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TControlsForm>("TControlsForm", TForm::StaticClass())
                                       .Method("sp02TypeClick", &TControlsForm::sp02TypeClick)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  // Finds a component owned by the form by name and casts it to T. A missing or wrongly typed
  // component records a failure naming it and returns null.
  template <class T>
  T* Get(const char* name) const {
    auto* component = dynamic_cast<T*>(FindComponent(name));
    EXPECT_NE(component, nullptr) << name;
    return component;
  }
  // Counts the calls that reach the handler named in sp02's OnTypeClick.
  int TypeClicks = 0;

 private:
  void sp02TypeClick(TObject*) { ++TypeClicks; }
};

// Written as a designer would write it, except that sp02 names UserChoice before Style.
constexpr const char* Description = R"(object frmControls: TControlsForm
  Width = 640
  Height = 480
  object pgOption: TExtPageControl
    Width = 620
    Height = 440
    ActivePage = tsOption1
    object tsOption1: TTabSheet
      Caption = '选项'
      object sp01: TSelectPanel
        Left = 8
        Top = 8
        Width = 170
        Height = 115
        Caption = '组合单号'
        BeginWords.Strings = (
          'From'
          'From:')
        CheckDuplicate = cd_CaseInsensitive
        ChildHints.Strings = (
          'mode'
          '[F2]日期快手')
        ColumnCaptions.Strings = (
          '单号'
          '日期')
        EditMask = '9999/99/99;1; '
        GlyphIndex = 9
        Style = sp_Range
        UseVertical = True
        ValueType = vt_Date
        DateType = dt_YYYYMMDD
      end
      object sp02: TSelectPanel
        Left = 8
        Top = 130
        Width = 200
        Height = 105
        UserChoice = False
        Style = sp_UserChoice
        OnTypeClick = sp02TypeClick
      end
      object chk04: TBitCheckBox
        Left = 220
        Top = 8
        Caption = '打印成本金额'
        Alignment = taLeftJustify
        Checked = True
      end
      object chkMode: TKirCheckBox
        Left = 220
        Top = 30
      end
      object edRange: TKirMaskEdit
        Left = 220
        Top = 50
        EditMask = '!99;1;_'
      end
      object lvRows: TKirListView
        Left = 220
        Top = 80
        ColumnsAutoSize = False
        ViewStyle = vsReport
      end
      object btnPrintDate: TF2Button
        GlyphIndex = 9
        Gap = 2
        F2Control = edPrintDate
        Hint = '日期快手'
      end
      object lblToday: TDBLabel
        Caption = '制表日期'
        FocusControl = edPrintDate
        Gap = 4
      end
      object edPrintDate: TKirMaskEdit
        Left = 100
        Top = 300
        Width = 85
        Height = 21
      end
      object btnNotify: TGSpeedButton
        Left = 400
        Top = 8
        GlyphIndex = 39
        HintIndex = 3
      end
    end
    object tsOption2: TTabSheet
      Caption = '系统'
      object rbQueue: TKwRadioButton
        Left = 8
        Top = 8
        Caption = '排入伫列'
        Checked = True
      end
      object rg06: TKwRadioGroup
        Left = 8
        Top = 30
        Width = 169
        Height = 39
        Columns = 2
        ItemIndex = 1
        Items.Strings = (
          '组合日期'
          '单据日期')
      end
      object edName: TKwEdit
        Left = 100
        Top = 80
        Caption = '名称'
        LabelPosition = lpAbove
        LabelSpacing = 2
      end
      object edData: TKwDBEdit
        Left = 100
        Top = 120
        Caption = 'Data'
        DataField = 'NBOMNO'
      end
      object edFooter: TKwBtnDBEdit
        Left = 100
        Top = 160
        Width = 80
        Height = 21
        ButtonHint = '页尾'
        ButtonSpacing = 3
        GlyphIndex = 81
      end
      object seDays: TKwSpinEdit
        Left = 100
        Top = 200
        MaxValue = 31
        MinValue = 1
        Value = 7
      end
    end
  end
end
)";

TEST(ControlsDescription, EveryControlIsPlacedByADescription) {
  // Builds TControlsForm's class info before the description that names the class is registered
  // and loaded.
  TControlsForm::StaticClass();
  RegisterFormResource("ControlsForm.dfm", Description);
  TObjectPtr<TControlsForm> form(CreateObject<TControlsForm>(Application));

  auto* sp01 = form->Get<TSelectPanel>("sp01");
  // sp01 comes out with its 170 x 115 bounds as written, even though UseVertical is set in the
  // same object.
  EXPECT_EQ(sp01->BoundsRect(), Bounds(8, 8, 170, 115)) << "no size exchange while loading";
  EXPECT_TRUE(sp01->GetUseVertical());
  // Both BeginWords and ChildHints list two strings; the begin label and the begin edit's hint
  // take the second entry of each.
  EXPECT_EQ(sp01->BeginLabel()->GetCaption(), "From:");
  EXPECT_EQ(sp01->BeginEdit()->GetHint(), "[F2]日期快手");
  EXPECT_EQ(sp01->GetColumns()->Count(), 2);
  // sp01 is set to cd_CaseInsensitive; the sorted list box is expected to follow from that.
  EXPECT_TRUE(sp01->GetSortListBox());
  // The mask '9999/99/99;1; ' names a space as its blank character. The blank text is therefore
  // four spaces, a slash, two spaces, a slash and two spaces, with the literal slashes kept.
  EXPECT_EQ(sp01->BlankText(), "    /  /  ");
  EXPECT_EQ(sp01->EndF2Button()->GetGlyphIndex(), 9);
  EXPECT_EQ(sp01->GetValueType(), vt_Date);
  EXPECT_EQ(sp01->RangePanel()->BoundsRect(), Bounds(2, 14, 165, 98)) << "laid out once loaded";

  auto* sp02 = form->Get<TSelectPanel>("sp02");
  EXPECT_EQ(sp02->GetStyle(), sp_UserChoice);
  // The description writes UserChoice = False before Style = sp_UserChoice. The loaded value is
  // still False, and the panel shows its list panel rather than the range.
  EXPECT_FALSE(sp02->GetUserChoice()) << "UserChoice takes effect after Style whatever the order written";
  EXPECT_FALSE(sp02->IsRange());
  EXPECT_TRUE(sp02->ListPanel()->GetVisible());
  EXPECT_EQ(sp02->BoundsRect(), Bounds(8, 130, 200, 105));
  // The click is made only after the form is shown. Clicking the type check box at (5,5) reaches
  // the handler named in the description exactly once.
  form->Show();
  ClickControl(sp02->TypeCheckBox(), {5, 5});
  EXPECT_EQ(form->TypeClicks, 1);

  EXPECT_TRUE(form->Get<TBitCheckBox>("chk04")->GetChecked());
  EXPECT_EQ(form->Get<TBitCheckBox>("chk04")->GetAlignment(), taLeftJustify);
  // chkMode writes no properties, yet it is created as the class named in the description, not as
  // its base.
  EXPECT_EQ(form->Get<TKirCheckBox>("chkMode")->ClassName(), "TKirCheckBox");
  EXPECT_EQ(form->Get<TKirMaskEdit>("edRange")->GetEditMask(), "!99;1;_");
  EXPECT_FALSE(form->Get<TKirListView>("lvRows")->GetColumnsAutoSize());

  // References resolve once every component exists: both align with the edit's loaded place.
  auto* edPrintDate = form->Get<TKirMaskEdit>("edPrintDate");
  // btnPrintDate and lblToday refer to edPrintDate, which appears later in the description, so the
  // references resolve only after loading. The button sits at 100 + 85 + Gap 2 = 187 with the
  // edit's top, 21 x 21.
  EXPECT_EQ(form->Get<TF2Button>("btnPrintDate")->GetF2Control(), edPrintDate);
  EXPECT_EQ(form->Get<TF2Button>("btnPrintDate")->BoundsRect(), Bounds(187, 300, 21, 21));
  // The label's caption measures 44 x 11. It is placed at 100 - 44 - Gap 4 = 52, and its top is
  // 300 + (21 - 11) / 2 = 305.
  EXPECT_EQ(form->Get<TDBLabel>("lblToday")->BoundsRect(), Bounds(100 - 44 - 4, 305, 44, 11));
  // The speed button keeps HintIndex 3, and GlyphIndex 39 gives it a non-empty glyph.
  EXPECT_EQ(form->Get<TGSpeedButton>("btnNotify")->GetHintIndex(), 3);
  EXPECT_FALSE(form->Get<TGSpeedButton>("btnNotify")->GetGlyph()->Empty());

  EXPECT_TRUE(form->Get<TKwRadioButton>("rbQueue")->GetChecked());
  auto* rg06 = form->Get<TKwRadioGroup>("rg06");
  EXPECT_EQ(rg06->GetItemIndex(), 1);
  EXPECT_TRUE(rg06->Buttons(1)->GetChecked());
  // Columns = 2 puts the two items side by side on one row, with the second checked as ItemIndex 1
  // says.
  EXPECT_EQ(rg06->Buttons(1)->GetTop(), rg06->Buttons(0)->GetTop()) << "two columns, one row";
  auto* edName = form->Get<TKwEdit>("edName");
  // LabelPosition lpAbove aligns the label with the edit's left, 100, and sets its top to 80 - 11
  // - LabelSpacing 2 = 67. The caption measures 22 wide.
  EXPECT_EQ(edName->GetEditLabel()->BoundsRect(), Bounds(100, 80 - 11 - 2, 22, 11));
  EXPECT_EQ(form->Get<TKwDBEdit>("edData")->GetDataField(), "NBOMNO");
  auto* edFooter = form->Get<TKwBtnDBEdit>("edFooter");
  // The lookup button sits at 100 + 80 + ButtonSpacing 3 = 183, square to the edit's height of 21,
  // and takes ButtonHint as its hint.
  EXPECT_EQ(edFooter->GetF2Button()->BoundsRect(), Bounds(183, 160, 21, 21));
  EXPECT_EQ(edFooter->GetF2Button()->GetHint(), "页尾");
  EXPECT_EQ(edFooter->GetGlyphIndex(), 81);
  EXPECT_EQ(form->Get<TKwSpinEdit>("seDays")->GetValue(), 7);
  // The page control holds the two tab sheets of the description.
  EXPECT_EQ(form->Get<TExtPageControl>("pgOption")->PageCount(), 2);
}

// Properties of controls created in code are set and read by name as text. This includes the enum
// names and the published sub-property EditLabel.Caption.
TEST(ControlsDescription, PropertiesAreReachedByName) {
  TObjectPtr<TForm> form(CreateObject<TForm>(Application));
  auto* panel = new TSelectPanel(form.get());
  SetPropText(*panel, "Style", "sp_Discrete");
  SetPropText(*panel, "CheckDuplicate", "cd_CheckCase");
  // The HintWord property becomes the caption of the panel's type check box.
  SetPropText(*panel, "HintWord", "自定");
  EXPECT_EQ(GetPropText(*panel, "Style"), "sp_Discrete");
  EXPECT_EQ(GetPropText(*panel, "SortListBox"), "True");
  EXPECT_EQ(panel->TypeCheckBox()->GetCaption(), "自定");
  auto* edit = new TKwEdit(form.get());
  SetPropText(*edit, "Caption", "Name");
  // Caption on the edit is reached again through the dotted path to its label.
  EXPECT_EQ(GetPropText(*edit, "EditLabel.Caption"), "Name");
  EXPECT_EQ(edit->GetText(), "") << "Caption is the label's, not the edit's text";
  // Each class that a description may name must be findable by name.
  for (const char* name : {"TSelectPanel", "TKirCheckBox", "TKirMaskEdit", "TKirListView", "TGSpeedButton", "TF2Button",
                           "TDBLabel", "TBitCheckBox", "TKwRadioButton", "TKwRadioGroup", "TKwGroupButton", "TKwEdit",
                           "TKwDBEdit", "TKwBtnDBEdit", "TKwSpinEdit", "TExtPageControl"})
    EXPECT_NE(FindClass(name), nullptr) << name;
}

}  // namespace
