/*
 * Drives edit-type controls through the UI driver of the shared ControlTest fixture and checks
 * their text, events and key handling. Each test adds a control to the host form with Add and
 * shows the form before any simulated typing or key press. It then reads state back through
 * getters and by-name property access. Cases cover a plain edit's length limit, read-only mode and
 * case conversion, a mask edit's literals, blanks, validation, backspace and pasting, memo lines
 * and caret, and a spin edit's range and integer limits.
 */
#include <climits>

#include "ControlFixture.h"
#include "TEdit.h"
#include "TMaskEdit.h"
#include "TMemo.h"
#include "TSpinEdit.h"

namespace {

class EditControlsTest : public ControlTest {};

TEST_F(EditControlsTest, TypingIntoAnEditFiresOnChangePerCharacterAndHonoursTheLimits) {
  auto* edit = Add<TEdit>("edName");
  edit->OnChange = Logger("Change");
  edit->SetMaxLength(3);
  FForm->Show();
  // The target is addressed as the form name and the control name joined by a dot.
  FUi.Type("frmHost.edName", "abcd");
  EXPECT_EQ(edit->GetText(), "abc");
  // Four characters typed, three accepted: the refused fourth fires no OnChange.
  EXPECT_EQ(TakeLog().size(), 3u);

  FUi.PressKey(VK_BACK);
  EXPECT_EQ(edit->GetText(), "ab");
  edit->SetReadOnly(true);
  // Read-only refuses typed input, so the text stays as it was.
  FUi.Type("frmHost.edName", "z");
  EXPECT_EQ(edit->GetText(), "ab");

  edit->SetReadOnly(false);
  edit->SetCharCase(ecUpperCase);
  // Switching to upper case converts text already present, not only new input.
  EXPECT_EQ(edit->GetText(), "AB");
  edit->SetSelStart(2);
  FUi.Type("frmHost.edName", "c");
  // With the caret at 2 the c is appended; the value is read through the property system to check
  // it matches the control.
  EXPECT_EQ(GetPropValue(*edit, "Text").ToString(), "ABC");
}

TEST_F(EditControlsTest, MaskedDateEditTypesIntoInputPositionsAndKeepsItsLiterals) {
  auto* edit = Add<TMaskEdit>("edDate");
  edit->SetEditMask("9999/99/99;1; ");
  // With nothing entered, each literal shows in place and the blank character, here a space, fills
  // every input position.
  EXPECT_EQ(edit->GetEditText(), "    /  /  ");
  FForm->Show();
  // Eight digits fill the eight input positions; typing steps over the slashes.
  FUi.Type("frmHost.edDate", "20051231");
  EXPECT_EQ(edit->GetEditText(), "2005/12/31");
  EXPECT_EQ(edit->GetText(), "2005/12/31");
  EXPECT_EQ(GetStrProp(*edit, "Text"), "2005/12/31");

  // The same mask without kept literals shares the input positions: the value loses the slashes.
  edit->SetEditMask("9999/99/99;0; ");
  EXPECT_EQ(edit->GetEditText(), "2005/12/31");
  EXPECT_EQ(edit->GetText(), "20051231");

  // Whatever is stored as the control's text is brought into the mask's shape.
  edit->SetEditText("");
  EXPECT_EQ(edit->GetEditText(), "    /  /  ");
}

TEST_F(EditControlsTest, EmptyTextOfAMaskIsFoundBySwitchingOffItsLiteralsAndClearing) {
  // How the forms find what an empty date edit shows: drop the literals, clear, restore the mask.
  auto* edit = Add<TMaskEdit>("edDate");
  edit->SetEditMask("9999/99/99;1; ");
  edit->SetText("2005/01/02");
  const std::string saved = edit->GetText();
  // With literals not kept, clearing empties every input position; switching back to the kept mask
  // then reads that blank pattern as the text.
  edit->SetEditMask("9999/99/99;0; ");
  edit->SetText("");
  edit->SetEditMask("9999/99/99;1; ");
  EXPECT_EQ(edit->GetText(), "    /  /  ");
  // Restores the saved value so the edit ends as it began.
  edit->SetText(saved);
  EXPECT_EQ(edit->GetText(), "2005/01/02");
}

TEST_F(EditControlsTest, AssigningAMaskReRendersTheTextAndFiresOnChange) {
  auto* edit = Add<TMaskEdit>("edOrder");
  // Set while no mask is in force, so it is stored exactly as given.
  edit->SetText("ZZ01-20050001");
  edit->OnChange = Logger("Change");
  edit->SetEditMask("!aaaa\\-aaaaaaaaaaa;0; ");
  // The text had no mask: it is assigned under the new one, the literal matched in place.
  EXPECT_EQ(edit->GetEditText(), "ZZ01-   20050001");
  // Re-rendering under the new mask fires exactly one OnChange.
  EXPECT_EQ(TakeLog(), (Log{"Change edOrder"}));
  edit->SetEditMask("");
  // Removing the mask keeps only the entered characters: sixteen shown characters become twelve,
  // without the literal and the blanks.
  EXPECT_EQ(edit->GetText(), "ZZ0120050001");
}

TEST_F(EditControlsTest, RequiredPositionsAreValidatedOnlyOnceSomethingWasEntered) {
  auto* edit = Add<TMaskEdit>("edCode");
  edit->SetEditMask("000-LL;1;_");
  // Nothing entered yet, so the required 0 and L positions are not checked.
  EXPECT_NO_THROW(edit->ValidateEdit());
  edit->SetText("12");
  // Only two digits, so the third required digit is missing; the failure leaves the caret on that
  // first missing position, index 2.
  EXPECT_THROW(edit->ValidateEdit(), EMaskEditError);
  EXPECT_EQ(edit->GetSelStart(), 2);
  edit->SetText("123-AB");
  EXPECT_NO_THROW(edit->ValidateEdit());
}

TEST_F(EditControlsTest, BackspaceInAMaskedEditEmptiesPositionsAndSkipsLiterals) {
  auto* edit = Add<TMaskEdit>("edDate");
  edit->SetEditMask("9999/99/99;1;_");
  FForm->Show();
  FUi.Type("frmHost.edDate", "20051");
  FUi.PressKey(VK_BACK);
  EXPECT_EQ(edit->GetEditText(), "2005/__/__");
  // The caret now sits just after the slash, so this backspace steps back over the literal and
  // empties the fourth digit.
  FUi.PressKey(VK_BACK);
  EXPECT_EQ(edit->GetEditText(), "200_/__/__");
}

TEST_F(EditControlsTest, PastingIntoAMaskedEditTypesThroughTheMask) {
  struct Case {
    const char* EditText;  // before pasting
    int SelStart, SelLength;
    const char* Pasted;
    const char* Expected;
    int Caret;
  };
  // Each case sets text and selection, pastes, and checks the text and where the caret ends; the
  // last pastes nothing and leaves both as they were.
  const Case cases[] = {
      {"__/__", 0, 0, "123456789", "12/34", 5},  // the literal is skipped, the surplus dropped
      {"__/__", 0, 0, "12/34", "12/34", 5},      // a literal typed on its place moves over it
      {"__/__", 0, 0, "a1", "1_/__", 1},         // a character no position takes is dropped
      {"12/34", 3, 2, "9", "12/9_", 4},          // the selection is emptied first
      {"12/34", 1, 0, "", "12/34", 1},
  };
  auto* edit = Add<TMaskEdit>("edDate");
  edit->SetEditMask("99/99;1;_");
  for (const Case& c : cases) {
    edit->SetEditText(c.EditText);
    edit->SetSelStart(c.SelStart);
    edit->SetSelLength(c.SelLength);
    edit->SetSelText(c.Pasted);
    EXPECT_EQ(edit->GetEditText(), c.Expected) << c.Pasted;
    EXPECT_EQ(edit->GetSelStart(), c.Caret) << c.Pasted;
    // Widening the selection must not carry its end past the text length, and reading the selected
    // text must not throw.
    edit->SetSelLength(3);
    EXPECT_LE(edit->GetSelStart() + edit->GetSelLength(), edit->TextLength()) << c.Pasted;
    EXPECT_NO_THROW(edit->GetSelText()) << c.Pasted;
  }
}

TEST_F(EditControlsTest, MemoLinesFollowTheTextAndTheCaretLine) {
  auto* memo = Add<TMemo>("meNotes");
  memo->GetLines()->Add("one");
  memo->GetLines()->Add("two");
  // Lines are joined by CR LF, with no break after the last one.
  EXPECT_EQ(memo->GetText(), "one\r\ntwo");
  FForm->Show();
  memo->SetFocus();
  // Caret at the very end so Enter starts a third line.
  memo->SetSelStart(memo->TextLength());
  FUi.PressKey(VK_RETURN);
  FUi.Type("frmHost.meNotes", "x");
  EXPECT_EQ(memo->GetLines()->Count(), 3);
  EXPECT_EQ(memo->GetLines()->Get(2), "x");
  EXPECT_EQ(memo->GetCaretPos(), (TPoint{1, 2}));
  memo->SetCaretPos({1, 1});
  EXPECT_EQ(memo->GetSelStart(), 6);
}

TEST_F(EditControlsTest, SpinEditKeepsItsValueInRangeAndTakesOnlyDigitsAndSigns) {
  auto* spin = Add<TSpinEdit>("seDays");
  spin->SetMaxValue(31);
  spin->SetMinValue(1);
  // Once the range is set, the value reads as the minimum, 1.
  EXPECT_EQ(spin->GetValue(), 1);
  spin->SetValue(40);
  // 40 lies above the range and is clamped to 31.
  EXPECT_EQ(spin->GetText(), "31");
  FForm->Show();
  spin->SetFocus();
  spin->SelectAll();
  FUi.Type("frmHost.seDays", "1x2-");
  // x is refused while digits and the minus sign are kept, even where they make no valid number;
  // typing does not clamp.
  EXPECT_EQ(spin->GetText(), "12-");
  spin->SetText("12");
  FUi.PressKey(VK_UP);
  // Up adds the increment to the parsed text: 12 becomes 13.
  EXPECT_EQ(spin->GetValue(), 13);
  spin->SetText("abc");
  EXPECT_EQ(spin->GetValue(), 1) << "a text that is no number reads as MinValue";
}

TEST_F(EditControlsTest, SpinEditWithoutRangeStopsAtTheEndsOfInt) {
  auto* spin = Add<TSpinEdit>("seCount");
  spin->SetIncrement(10);
  FForm->Show();
  spin->SetFocus();
  struct Case {
    const char* Text;
    uint16_t Key;
    int Expected;
  };
  // 2147483640 plus the increment of 10 would pass INT_MAX, 2147483647, so the value stops at the
  // limit; the same holds downward at INT_MIN.
  const Case cases[] = {{"2147483640", VK_UP, INT_MAX}, {"2147483647", VK_UP, INT_MAX},
                        {"-2147483640", VK_DOWN, INT_MIN}, {"-2147483648", VK_DOWN, INT_MIN}};
  for (const Case& c : cases) {
    spin->SetText(c.Text);
    FUi.PressKey(c.Key);
    EXPECT_EQ(spin->GetValue(), c.Expected) << c.Text;
  }
}

}  // namespace
