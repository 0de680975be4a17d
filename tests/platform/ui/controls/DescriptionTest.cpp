/*
 * Checks that a form built from a textual description gets its nested controls, their properties
 * and the references between components restored. TDescribedForm builds its class info on the
 * first StaticClass call and looks up owned components by name and type. The test builds that
 * class info, registers the description, and only then creates the form. It then reads back page
 * order, item indexes that depend on item lists, references such as FocusControl and PopupMenu
 * resolved across the tree, collections, and a data set whose class named in the text differs from
 * the type it is looked up as.
 */
#include <gtest/gtest.h>

#include "ClassBuilder.h"
#include "FormResources.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TLabel.h"
#include "TListView.h"
#include "TMaskEdit.h"
#include "TPageControl.h"
#include "TPopupMenu.h"
#include "TRadioGroup.h"
#include "TStringAlignGrid.h"
#include "TTabSheet.h"

namespace {

// A form made only of the standard controls, read from its description.
class TDescribedForm : public TForm {
 public:
  explicit TDescribedForm(TComponent* owner) : TForm(owner) {}
  static const ClassInfo& StaticClass() {
    // The function-local static builds the class info on the first call only; later calls return
    // the same reference, with TForm's class info as its parent.
    static const ClassInfo& info = ClassBuilder<TDescribedForm>("TDescribedForm", TForm::StaticClass()).Build();
    return info;
  }
  // Overridden so run-time type queries on an instance report TDescribedForm rather than TForm.
  const ClassInfo& ClassType() const override { return StaticClass(); }
  template <class T>
  T* Get(const char* name) const {
    // Yields null both when no owned component has the name and when it has another type, since
    // dynamic_cast gives null on a mismatch; the test dereferences most results unchecked.
    return dynamic_cast<T*>(FindComponent(name));
  }
};

// Object nesting gives parent and owner, and ActivePage, FocusControl and PopupMenu name
// components declared later or elsewhere in the tree, so those references can only be settled
// after the whole text is read.
constexpr const char* Description = R"(object frmDescribed: TDescribedForm
  Width = 509
  Height = 355
  Caption = 'Described'
  object pgOption: TPageControl
    Width = 400
    Height = 250
    ActivePage = tsOption2
    OwnerDraw = True
    object tsOption1: TTabSheet
      Caption = 'Basic'
      object rg06: TRadioGroup
        Left = 8
        Top = 8
        Width = 169
        Height = 39
        Columns = 2
        ItemIndex = 1
        Items.Strings = (
          'A'
          'B')
      end
      object cbo03: TComboBox
        Top = 60
        Style = csDropDownList
        ItemIndex = 2
        Items.Strings = (
          'x'
          'y'
          'z')
      end
      object edPrintDate: TMaskEdit
        Top = 90
        EditMask = '9999/99/99;1; '
        Text = '2005/12/31'
      end
      object lblToday: TLabel
        Caption = 'Print date'
        FocusControl = edPrintDate
      end
    end
    object tsOption2: TTabSheet
      Caption = 'System'
      object lstCondition: TListView
        ViewStyle = vsReport
        SortType = stText
        ColumnClick = False
        IconOptions.AutoArrange = True
        PopupMenu = muOperation
        Columns = <
          item
            Caption = 'Name'
            Width = 100
          end
          item
            Caption = 'Created'
          end>
      end
      object grReceive: TStringAlignGrid
        ColCount = 8
        FixedCols = 0
        RowCount = 2
        Options = [goFixedVertLine, goEditing, goAlwaysShowEditor]
        ColWidths = (
          47
          50
          80)
      end
    end
  end
  object muOperation: TPopupMenu
    object N2: TMenuItem
      Caption = 'Open'
    end
    object N3: TMenuItem
      Caption = 'Delete'
    end
  end
  object ClientDataSet1: TwwClientDataSet
    ProviderName = 'pvdConSave'
    IndexDefs = <
      item
        Name = 'Index1'
        Fields = 'NCONDITION;CREATOR;PROGRAMME'
      end>
    IndexName = 'Index1'
  end
end
)";

TEST(DescriptionTest, StandardControlsLoadFromADescription) {
  // Builds the class info before the form is created from a description that names TDescribedForm.
  TDescribedForm::StaticClass();
  // The description must be registered before CreateObject, which constructs the form from it.
  RegisterFormResource("Described.dfm", Description);
  TObjectPtr<TDescribedForm> form(CreateObject<TDescribedForm>(Application));

  auto* pages = form->Get<TPageControl>("pgOption");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->PageCount(), 2);
  // ActivePage names the second sheet, declared after the page control's own properties, so this
  // checks a forward reference.
  EXPECT_EQ(pages->GetActivePage(), form->Get<TTabSheet>("tsOption2"));
  // ItemIndex comes before Items.Strings in the text; index 1 on a still-empty list would be out
  // of range, so the value must be held until the items exist.
  EXPECT_EQ(form->Get<TRadioGroup>("rg06")->GetItemIndex(), 1) << "the index waits for the items";
  EXPECT_TRUE(form->Get<TRadioGroup>("rg06")->Buttons(1)->GetChecked());
  // ItemIndex 2 picks the third item, and a csDropDownList combo shows its chosen item as text.
  EXPECT_EQ(form->Get<TComboBox>("cbo03")->GetText(), "z");
  EXPECT_EQ(form->Get<TMaskEdit>("edPrintDate")->GetText(), "2005/12/31");
  EXPECT_EQ(form->Get<TLabel>("lblToday")->GetFocusControl(), form->Get<TMaskEdit>("edPrintDate"));

  auto* list = form->Get<TListView>("lstCondition");
  EXPECT_EQ(list->GetColumns()->Count(), 2);
  EXPECT_EQ(list->GetColumns()->Items(0)->GetWidth(), 100);
  // IconOptions.AutoArrange is a dotted path into a nested object of the list view.
  EXPECT_TRUE(list->GetIconOptions()->GetAutoArrange());
  EXPECT_EQ(list->GetPopupMenu(), form->Get<TPopupMenu>("muOperation"));
  // The two TMenuItem objects nested in the menu become its items.
  EXPECT_EQ(form->Get<TPopupMenu>("muOperation")->GetItems()->Count(), 2);

  auto* grid = form->Get<TStringAlignGrid>("grReceive");
  EXPECT_EQ(grid->GetColCount(), 8);
  // ColWidths lists three values for eight columns; index 2 is the third value, 80.
  EXPECT_EQ(grid->ColWidths(2), 80);
  EXPECT_TRUE(grid->HasOption(goEditing));

  auto* data = form->Get<TClientDataSet>("ClientDataSet1");
  // Looked up as TClientDataSet but created from the class named in the text, so ClassName reports
  // that derived name.
  EXPECT_EQ(data->ClassName(), "TwwClientDataSet");
  // Find is given lower case while the text says Index1, so index lookup ignores case.
  EXPECT_EQ(data->GetIndexDefs()->Find("index1")->GetFields(), "NCONDITION;CREATOR;PROGRAMME");
  EXPECT_EQ(data->GetIndexName(), "Index1");
}

}  // namespace
