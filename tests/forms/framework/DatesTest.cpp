// Date display types, masks and the storage form; date controls hooked by name and checked when
// left; required controls painted and enforced on the OK button.

#include "FormFixture.h"
#include "TBitBtn.h"
#include "TPageControl.h"
#include "TTabSheet.h"

namespace {

class DatesTest : public FormFixture {
 protected:
  // An ASSERT failing in SetUp stops the test before its body runs, so no test here works on an
  // uninitialised form.
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(InitializeForm());
  }
  // Sys001 holds the display type and Sys002 its separator. DateMask, EmptyDateText and
  // ToStorageDate read them again on every call.
  void UseDisplayType(const std::string& type, const std::string& separator) {
    Form->SysInfo.SetValue("Sys001", type);
    Form->SysInfo.SetValue("Sys002", separator);
  }
};

struct DisplayCase {
  const char* Type;
  const char* Separator;
  const char* Mask;
  const char* Blank;
  const char* Text;
  const char* Stored;
};

// Types 4 and 5 give a shorter year: "94/01/15" and "094/01/15" are both stored as 20050115, which
// is the year plus 1911. An unknown type with no separator falls back to the type 1 mask, and
// "2005/1/2" is still padded to 20050102. An impossible month is stored without a check. Non-digit
// text comes back unchanged, and a blank mask text is stored as "". Type 9 gives a mask with no
// year and stores nothing.
TEST_F(DatesTest, DisplayTypesGiveMasksBlankTextsAndStorageDates) {
  const DisplayCase cases[] = {
      {"1", "/", "9999/99/99;1; ", "    /  /  ", "2005/01/02", "20050102"},
      {"2", "-", "99-99-9999;1; ", "  -  -    ", "12-31-2005", "20051231"},
      {"3", ".", "99.99.9999;1; ", "  .  .    ", "31.12.2005", "20051231"},
      {"4", "/", "99/99/99;1; ", "  /  /  ", "94/01/15", "20050115"},
      {"5", "/", "999/99/99;1; ", "   /  /  ", "094/01/15", "20050115"},
      {"x", "", "9999/99/99;1; ", "    /  /  ", "2005/1/2", "20050102"},
      {"1", "/", "9999/99/99;1; ", "    /  /  ", "2005/13/01", "20051301"},
      {"1", "/", "9999/99/99;1; ", "    /  /  ", "ab/cd/ef", "ab/cd/ef"},
      {"1", "/", "9999/99/99;1; ", "    /  /  ", "    /  /  ", ""},
      {"9", "/", "/99/99;1; ", "/  /  ", "2005/01/02", ""},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + c.Text);
    UseDisplayType(c.Type, c.Separator);
    EXPECT_EQ(Form->DateMask(), c.Mask);
    EXPECT_EQ(Form->EmptyDateText(), c.Blank);
    EXPECT_EQ(Form->ToStorageDate(c.Text), c.Stored);
  }
}

// The first call puts its names in front of edDate and edPrintDate, which the layers set up. The
// second call leaves only its own name, so the joining happens just once.
TEST_F(DatesTest, DateFieldsOfTheLayersAccumulate) {
  EXPECT_EQ(Form->DateFields, "edDate,edPrintDate");
  Form->SetDateFields("edName,meNotes");
  EXPECT_EQ(Form->DateFields, "edName,meNotes,edDate,edPrintDate");
  Form->SetDateFields("edPrintDate");
  EXPECT_EQ(Form->DateFields, "edPrintDate");
}

// A failed check shows the message and sets ValidationFailed, and focus stays on edDate. A valid
// date lets focus move on and clears the flag again.
TEST_F(DatesTest, InvalidDateRefusesLeavingTheEditWithE000005) {
  Form->Show();
  Form->edDate->SetFocus();
  EXPECT_EQ(Form->edDate->GetEditMask(), "9999/99/99;1; ");
  Form->edDate->SetText("2005/13/01");
  Form->edName->SetFocus();
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Not a valid date"});
  EXPECT_TRUE(Form->ValidationFailed);
  EXPECT_EQ(Form->GetActiveControl(), static_cast<TWinControl*>(Form->edDate));

  Dialogs.clear();
  Form->edDate->SetText("2005/12/01");
  Form->edName->SetFocus();
  EXPECT_TRUE(Dialogs.empty());
  EXPECT_FALSE(Form->ValidationFailed);
  EXPECT_EQ(Form->GetActiveControl(), static_cast<TWinControl*>(Form->edName));
}

// Hooking meNotes wraps its OnExit. The handler it already had runs only after a valid date, so
// 2005/02/30 leaves the count at 1.
TEST_F(DatesTest, SavedHandlersRunAfterASuccessfulCheck) {
  int exits = 0;
  Form->meNotes->OnExit = TNotifyEvent([&](TObject*) { ++exits; }, &exits, "CountExit");
  Form->SetDateFields("meNotes");
  Form->Show();
  Form->meNotes->SetFocus();
  Form->meNotes->SetText("2005/12/01");
  Form->edName->SetFocus();
  EXPECT_EQ(exits, 1);
  Form->meNotes->SetFocus();
  Form->meNotes->SetText("2005/02/30");
  Form->edName->SetFocus();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Not a valid date"});
  // Unhooked, the control has its own handler back.
  Form->SetDateFields("edPrintDate");
  EXPECT_EQ(Form->meNotes->OnExit.Name(), "CountExit");
}

TEST_F(DatesTest, ShortcutWritesTheAnswerInTheDisplayForm) {
  // The lookup answers in storage form, and DateShortcut shows that answer in display type 4. The
  // request carries true, the text as typed and the database "demo.db", the third host parameter.
  // An answer of one space leaves the typed text as it is.
  Form->LookupService = Variant(DispatchPtr(Host->Lookup));
  Host->Lookup->DayAnswer = "20050115";
  UseDisplayType("4", "/");
  EXPECT_EQ(Form->DateShortcut("20050101"), "94/01/15");
  ASSERT_EQ(Host->Lookup->DayRequests.size(), 1u);
  EXPECT_EQ(Host->Lookup->DayRequests[0],
            Variant::ArrayOf({Variant(true), Variant("20050101"), Variant("demo.db")}));
  Host->Lookup->DayAnswer = " ";
  EXPECT_EQ(Form->DateShortcut("94/01/15"), "94/01/15");
}

TEST_F(DatesTest, RequiredControlsArePaintedAndBlockOk) {
  Form->Show();
  // Names may carry spaces after the comma and a suffix after a semicolon; both controls get the
  // colour 0x00AFFFFF.
  Form->SetRequiredFields("edName, meNotes;N");
  EXPECT_EQ(Form->edName->GetColor(), TColor(0x00AFFFFF));
  EXPECT_EQ(Form->meNotes->GetColor(), TColor(0x00AFFFFF));

  // Starting on the second page shows that a failed OK switches back to the page that holds the
  // empty control and focuses it, and that OkClicked is not called.
  Form->pgOption->SetActivePage(Form->tsOption2);
  Form->btnOk->Click();
  EXPECT_EQ(Dialogs, std::vector<std::string>{"A required condition is empty"});
  EXPECT_EQ(Form->OkClicks, 0);
  EXPECT_EQ(Form->pgOption->GetActivePage(), Form->tsOption1);
  EXPECT_EQ(Form->GetActiveControl(), static_cast<TWinControl*>(Form->edName));

  Dialogs.clear();
  Form->edName->SetText("ACME");
  Form->btnOk->Click();
  EXPECT_TRUE(Dialogs.empty());
  EXPECT_EQ(Form->OkClicks, 1);
}

// A new list gives the controls of the old list their colours back. With "meNotes;1" the OK click
// reaches OkClicked, and an empty list puts back the handler named OkClicked.
TEST_F(DatesTest, ANewRequiredListRestoresColoursAndHandlers) {
  const TColor before = Form->edName->GetColor();
  Form->SetRequiredFields("edName");
  Form->SetRequiredFields("meNotes;1");
  EXPECT_EQ(Form->edName->GetColor(), before);
  Form->btnOk->Click();
  EXPECT_EQ(Form->OkClicks, 1);
  Form->SetRequiredFields("");
  EXPECT_EQ(Form->btnOk->OnClick.Name(), "OkClicked");
}

TEST_F(DatesTest, MaskedEditShowingOnlyLiteralsIsBlank) {
  Form->edDate->SetEditMask("9999/99/99;1; ");
  Form->edDate->SetText("");
  // A mask text made only of literals and blanks, "    /  /  ", counts as blank; a tab sheet has
  // no text and is not blank.
  EXPECT_TRUE(Form->IsBlankText(Form->edDate));
  Form->edDate->SetText("2005/01/02");
  EXPECT_FALSE(Form->IsBlankText(Form->edDate));
  EXPECT_EQ(Form->edDate->GetText(), "2005/01/02");
  EXPECT_FALSE(Form->IsBlankText(Form->tsOption1));
}

}  // namespace
