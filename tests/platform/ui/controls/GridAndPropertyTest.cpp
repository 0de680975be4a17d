/*
 * Checks the string align grid's per-column cell editors and its per-row settings, then the
 * helpers that read and write properties and event handlers by name. GridTest gives each test a
 * grid of 8 columns and 2 rows with editing on. Column 0 gets a lookup button, column 4 a pick
 * list and column 5 a check box. The by-name helpers are expected to treat a null object or an
 * unknown name as no value rather than an error. ReformatMaskText is checked carrying text from
 * one mask to another.
 */
#include "ControlFixture.h"
#include "TEdit.h"
#include "TMaskEdit.h"
#include "TStringAlignGrid.h"

namespace {

class GridTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    FGrid = Add<TStringAlignGrid>("grReceive");
    FGrid->SetColCount(8);
    FGrid->SetRowCount(2);
    FGrid->SetFixedCols(0);
    // Adds goEditing to the existing options instead of replacing them.
    FGrid->SetOptions(FGrid->GetOptions() | SetOf(goEditing));
    FGrid->SetColEditor(0, ceLookupButton);
    FGrid->SetColEditor(4, cePickList);
    FGrid->ColItemsNeeded(4)->Add("1.System user");
    FGrid->SetColEditor(5, ceCheckBox);
    // Column 5 stores Y when checked and N when unchecked, as the recorded edits show.
    FGrid->SetCheckValues(5, "Y", "N");
  }
  TStringAlignGrid* FGrid = nullptr;
};

TEST_F(GridTest, CellEditorsTakeOnlyWhatTheirKindAllows) {
  std::vector<std::string> edits;
  // Records every cell text the grid commits as col,row=text, so both order and content can be
  // checked.
  FGrid->OnSetEditText = TSetEditEvent([&](TObject*, int col, int row, const std::string& text) {
    edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + text);
  });
  FGrid->OnEditButtonClick = Logger("Lookup");
  FForm->Show();
  FGrid->SetFocus();

  FGrid->FocusCell(0, 1);
  // Column 0 has a lookup button, so clicking it runs OnEditButtonClick and is logged once.
  EXPECT_TRUE(FGrid->ClickEditButton());
  // Each typed character commits the cell, giving two entries for two characters.
  FUi.Type("frmHost.grReceive", "u1");
  FGrid->FocusCell(4, 1);
  // Only items in the column's list can be chosen; an unknown one returns false and records
  // nothing.
  EXPECT_FALSE(FGrid->ChooseCellItem("5.Portal user"));
  FUi.ChooseItem("frmHost.grReceive", "1.System user");
  FUi.Type("frmHost.grReceive", "x");  // a drop-down list takes no typing
  FGrid->FocusCell(5, 1);
  // A space toggles a check-box cell, storing Y.
  FUi.Type("frmHost.grReceive", " ");
  EXPECT_TRUE(FGrid->IsChecked(5, 1));
  // Toggling again stores the unchecked value, N.
  EXPECT_TRUE(FGrid->ToggleCheck());
  EXPECT_EQ(FGrid->Cells(5, 1), "N");
  EXPECT_FALSE(FGrid->ClickEditButton()) << "a check-box column has no lookup button";

  EXPECT_EQ(TakeLog(), (Log{"Lookup grReceive"}));
  EXPECT_EQ(edits, (std::vector<std::string>{"0,1=u", "0,1=u1", "4,1=1.System user", "5,1=Y", "5,1=N"}));
  EXPECT_FALSE(FGrid->FocusCell(0, 0)) << "the title row is fixed";
}

TEST_F(GridTest, SettingsFollowTheirRowsWhenRowsComeAndGo) {
  FGrid->SetRowCount(4);
  FGrid->SetCells(0, 2, "second");
  FGrid->SetCellHint(0, 2, "hint of second");
  FGrid->CellFontNeeded(0, 3)->SetCharset(CHINESEBIG5_CHARSET);
  FGrid->SetColAlignment(1, taRightJustify);
  FGrid->SetRowAlignment(2, taCenter);
  FGrid->SetCellAlignment(1, 2, taLeftJustify);

  // Alignment is looked up cell first, then row, then column: (1,2) has its own, (1,3) falls to
  // column 1, and (2,2) to row 2.
  EXPECT_EQ(FGrid->CellAlignment(1, 2), taLeftJustify);
  EXPECT_EQ(FGrid->CellAlignment(1, 3), taRightJustify);
  EXPECT_EQ(FGrid->CellAlignment(2, 2), taCenter);
  // A per-cell font exists only where CellFontNeeded created one; other cells report null.
  EXPECT_EQ(FGrid->CellFont(0, 1), nullptr);

  // Deleting row 1 moves the text, hint and font of the rows below up by one.
  FGrid->DeleteRow(1);
  EXPECT_EQ(FGrid->GetRowCount(), 3);
  EXPECT_EQ(FGrid->Cells(0, 1), "second");
  EXPECT_EQ(FGrid->CellHint(0, 1), "hint of second");
  EXPECT_EQ(FGrid->EffectiveFont(0, 2).GetCharset(), CHINESEBIG5_CHARSET);
  // Inserting at 1 moves them back down and leaves the new row empty.
  FGrid->InsertRow(1);
  EXPECT_EQ(FGrid->Cells(0, 2), "second");
  EXPECT_EQ(FGrid->Cells(0, 1), "");

  // Column widths are reachable by name as a list of numbers, as descriptions hold them.
  auto* widths = dynamic_cast<TStrings*>(GetObjectProp(*FGrid, "ColWidths"));
  ASSERT_NE(widths, nullptr);
  // Writing the comma list through TStrings sets all eight widths at once; index 3 gets 133.
  widths->SetCommaText("47,50,80,133,68,33,32,32");
  EXPECT_EQ(FGrid->ColWidths(3), 133);
}

class PropertyByNameTest : public ControlTest {};

TEST_F(PropertyByNameTest, MissingComponentsAndPropertiesAreNoErrors) {
  auto* edit = Add<TMaskEdit>("edPrintDate");
  edit->SetEditMask("9999/99/99;1; ");
  edit->SetText("2005/12/31");
  struct Case {
    const TObject* Object;
    const char* Name;
    bool Has;
    std::string Text;
    int64_t Ord;
  };
  // Reading a property of another type as a string gives empty text, and a missing name or null
  // object gives 0 for ordinals.
  const Case cases[] = {
      {edit, "Text", true, "2005/12/31", 0},
      {edit, "EditMask", true, "9999/99/99;1; ", 0},
      {edit, "MaxLength", true, "", 0},
      {edit, "Enabled", true, "", 1},
      {edit, "CharCase", true, "", ecNormal},
      {edit, "Caption", false, "", 0},
      {nullptr, "Text", false, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasPropByName(c.Object, c.Name), c.Has) << c.Name;
    EXPECT_EQ(GetStrPropByName(c.Object, c.Name), c.Text) << c.Name;
    EXPECT_EQ(GetOrdPropByName(c.Object, c.Name), c.Ord) << c.Name;
  }
  // Writing a missing property, or writing to a null object, is ignored without error.
  SetStrPropByName(edit, "Caption", "ignored");
  SetOrdPropByName(nullptr, "Tag", 3);
  SetOrdPropByName(edit, "Tag", 3);
  EXPECT_EQ(edit->GetTag(), 3);
  SetStrPropByName(edit, "Text", "2006/01/02");
  // Setting Text by name goes through the mask, just as SetText does.
  EXPECT_EQ(edit->GetEditText(), "2006/01/02");
}

TEST_F(PropertyByNameTest, HandlersAreReadReplacedAndRestoredByName) {
  auto* edit = Add<TEdit>("edDate");
  // The handler carries the name OwnExit, which the by-name read returns in its TMethod.
  edit->OnExit = TNotifyEvent([this](TObject*) { FLog.push_back("own exit"); }, this, "OwnExit");
  const TMethod saved = GetMethodPropByName(edit, "OnExit");
  EXPECT_EQ(saved.Name, "OwnExit");
  // Replacing by name swaps the handler; putting back the saved TMethod restores the original one.
  SetMethodPropByName(edit, "OnExit", TNotifyEvent([this](TObject*) { FLog.push_back("hook"); }, this, "Hook").Method());
  edit->OnExit(edit);
  SetMethodPropByName(edit, "OnExit", saved);
  edit->OnExit(edit);
  // The log order shows the hook ran first and the restored handler second.
  EXPECT_EQ(TakeLog(), (Log{"hook", "own exit"}));
  // Unknown event names and null objects both give an unassigned method.
  EXPECT_FALSE(GetMethodPropByName(edit, "OnNothing").Assigned());
  EXPECT_FALSE(GetMethodPropByName(nullptr, "OnExit").Assigned());
}

TEST(ReformatMaskText, RendersATextUnderAnotherMask) {
  struct Case {
    const char* Text;
    const char* Mask;
    const char* NewMask;
    const char* Result;
  };
  const Case cases[] = {
      // Order numbers: the value of the range edit, and a list row with its literal.
      {"ZZ0120050001   ", "!aaaa\\-aaaaaaaaaaa;0; ", "", "ZZ0120050001"},
      {"ZZ01-20050001", "!aaaa\\-aaaaaaaaaaa;1; ", "", "ZZ0120050001"},
      {"AB-1", "!aaaa\\-aaaaaaaaaaa;1; ", "", "AB1"},
      {"12-31-2005", "99-99-9999;1; ", "", "12312005"},
      {"2005/12/31", "9999/99/99;1; ", "9999/99/99;0; ", "20051231"},
      {"2005/12/31", "9999/99/99;1; ", "9999-99-99;1;_", "2005-12-31"},
      {"    /  /  ", "9999/99/99;1; ", "", ""},
      {"plain", "", "", "plain"},
      // Into a mask without kept literals: no blanks of empty positions on the unaligned side.
      {"12", "9999;1;_", "9999;0;_", "12"},
      {"12", "!9999;1;_", "!9999;0;_", "12"},
      {"123-456@789", "cc-cc@cc;1;_", "cc-cc@cc;0;_", "124578"},
  };
  // Under an empty new mask only the entered characters remain, with literals and empty positions
  // dropped: AB-1 under the order mask gives AB1.
  for (const Case& c : cases) EXPECT_EQ(ReformatMaskText(c.Text, c.Mask, c.NewMask), c.Result) << c.Text;
}

}  // namespace
