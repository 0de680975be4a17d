// Keys of the condition form: Enter moves on (or to the next page after a page's last control),
// Ctrl+Tab and Ctrl+PageDown change pages, Esc closes.

#include "FormFixture.h"
#include "TPageControl.h"
#include "TTabSheet.h"

namespace {

// The form is initialised and shown in SetUp, because focus and page changes only take effect on a
// visible form.
class KeysTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(InitializeForm());
    Form->Show();
  }
  // Enter goes straight to the form's FormKeyPress handler as a carriage return, not through UI
  // automation.
  void PressEnter() {
    char32_t key = U'\r';
    Form->FormKeyPress(Form, key);
  }
};

// The memo is the page's last control. With the caret on line index 1, Enter stays in the memo. On
// index 2, the last line, it moves on to tsOption2.
TEST_F(KeysTest, EnterInAMemoBreaksLinesUntilLineTwoThenLeavesThePage) {
  Form->PageEndControls.push_back(Form->meNotes);
  Form->meNotes->SetText("one\r\ntwo\r\nthree");
  Form->meNotes->SetFocus();
  Form->meNotes->SetCaretPos(TPoint{0, 1});
  PressEnter();
  EXPECT_EQ(Form->pgOption->GetActivePage(), Form->tsOption1);
  EXPECT_EQ(Form->GetActiveControl(), static_cast<TWinControl*>(Form->meNotes));
  Form->meNotes->SetCaretPos(TPoint{0, 2});
  PressEnter();
  EXPECT_EQ(Form->pgOption->GetActivePage(), Form->tsOption2);
}

TEST_F(KeysTest, EnterMovesToTheNextControl) {
  Form->edName->SetFocus();
  PressEnter();
  EXPECT_EQ(Form->GetActiveControl(), static_cast<TWinControl*>(Form->edDate));
}

TEST_F(KeysTest, CtrlKeysChangePagesAndEscCloses) {
  Form->edName->SetFocus();
  // Ctrl+PageDown goes forward a page and Ctrl+Shift+Tab goes back.
  FUi.PressKey(VK_NEXT, SetOf(ssCtrl));
  EXPECT_EQ(Form->pgOption->GetActivePage(), Form->tsOption2);
  FUi.PressKey(VK_TAB, SetOf(ssCtrl) | SetOf(ssShift));
  EXPECT_EQ(Form->pgOption->GetActivePage(), Form->tsOption1);
  // FormKeyDown takes the key through a modifiable variable, so a literal cannot be passed.
  uint16_t escape = VK_ESCAPE;
  Form->FormKeyDown(Form, escape, NoShift);
  EXPECT_TRUE(FormClosedItself());
}

}  // namespace
