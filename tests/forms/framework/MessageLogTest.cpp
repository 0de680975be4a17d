// The message catalogue: texts from the host formatted with the code's arguments, dialogs by
// type letter, and the rules of the form's message log.

#include "FormFixture.h"
#include "TBitBtn.h"
#include "TPageControl.h"

namespace {

// The form is shown so the Cancel-focus test has an active control to check.
class MessageLogTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(InitializeForm());
    Form->Show();
  }
};

// Each case holds one code and the expected code log, text log and dialogs. Every log entry ends
// in "; ".
struct CodeCase {
  const char* Code;
  const char* ExpectedCodes;
  const char* ExpectedTexts;
  std::vector<std::string> ExpectedDialogs;
};

TEST_F(MessageLogTest, CodesAreFormattedLoggedAndShownByTheirNumbersSign) {
  Host->Messages["E000001"] = "Not found: %s";
  Host->Messages["W000002"] = "%s: %s elements expected, the array ends at %s";
  Host->Messages["I000009"] = "%d items";
  const CodeCase cases[] = {
      {"E;000001;abc", "E;000001;abc; ", "Not found: abc; ", {"Not found: abc"}},
      // A negative number is only logged, and looked up without its sign.
      {"W;-000002;x", "W;-000002;x; ", "x:  elements expected, the array ends at ; ", {}},
      // A text that does not fit its arguments is shown raw with the arguments after it.
      {"I;000009;many", "I;000009;many; ", "%d items\rmany;;;;;;;;;;; ", {"%d items\rmany;;;;;;;;;;"}},
      // No text in the host's table: the host's own answer.
      {"Q;000123", "Q;000123; ", "message Q000123; ", {"message Q000123"}},
  };
  // Each case starts with an empty code, which resets both logs, so a case's expectations hold
  // only its own entry. Dialogs is cleared separately.
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.Code);
    Form->ShowMessageCode("");
    Dialogs.clear();
    Form->ShowMessageCode(c.Code);
    EXPECT_EQ(Form->MessageCodes, c.ExpectedCodes);
    EXPECT_EQ(Form->MessageTexts, c.ExpectedTexts);
    EXPECT_EQ(Dialogs, c.ExpectedDialogs);
  }
}

// Texts are trimmed before comparing. The code is logged twice as "E;-1;", but the repeated text
// only once. A blank text empties both logs.
TEST_F(MessageLogTest, SameErrorTextLoggedTwiceKeepsTwoCodesAndOneText) {
  Form->LogError("  disk full ");
  Form->LogError("disk full");
  EXPECT_EQ(Form->MessageCodes, "E;-1; E;-1; ");
  EXPECT_EQ(Form->MessageTexts, "disk full; ");
  Form->LogError("   ");
  EXPECT_EQ(Form->MessageCodes, "");
  EXPECT_EQ(Form->MessageTexts, "");
}

// While Cancel has focus, neither ShowMessageCode nor LogError records or shows anything.
TEST_F(MessageLogTest, NothingIsLoggedOrShownWhileCancelHasTheFocus) {
  Form->btnCancel->SetFocus();
  ASSERT_EQ(Form->GetActiveControl(), static_cast<TWinControl*>(Form->btnCancel));
  Form->ShowMessageCode("E;000005");
  Form->LogError("failure");
  EXPECT_EQ(Form->MessageCodes, "");
  EXPECT_TRUE(Dialogs.empty());
}

// A warning during a page change is logged but not shown, while an error is still shown.
TEST_F(MessageLogTest, DuringPageChangeOnlyErrorsAreShown) {
  Form->PageChanging = true;
  Form->ShowMessageCode("W;000014");
  EXPECT_TRUE(Dialogs.empty());
  EXPECT_EQ(Form->MessageCodes, "W;000014; ");
  Form->ShowMessageCode("E;000005");
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Not a valid date"});
}

// Ten arguments are accepted, and an eleventh throws.
TEST_F(MessageLogTest, MoreThanTenArgumentsFail) {
  EXPECT_ANY_THROW(Form->ShowMessageCode("E;000001;1;2;3;4;5;6;7;8;9;10;11"));
  EXPECT_NO_THROW(Form->ShowMessageCode("E;000001;1;2;3;4;5;6;7;8;9;10"));
}

// With no host object, the fallback text names the type and number.
TEST_F(MessageLogTest, WithoutHostObjectTheFallbackNamesTypeAndNumber) {
  Form->HostObject = Variant();
  Form->ShowMessageCode("E;000006");
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Can not Get Message\rType= E, ID= 000006 "});
}

// The modal step collects every button caption and answers Cancel. Type "D" gives Yes, No and
// Cancel buttons, and ShowMessageF leaves the code log empty.
TEST_F(MessageLogTest, DialogButtonsGetTheLocalCaptionsAndDefaultsFollowTheLetter) {
  std::vector<std::string> captions;
  FUi.SetModalStep([&](TForm& dialog) {
    for (int i = 0; i < dialog.ComponentCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(dialog.Components(i))) captions.push_back(button->GetCaption());
    dialog.SetModalResult(mrCancel);
  });
  EXPECT_EQ(Form->ShowMessageF("D", "000010", {}), mrCancel);
  EXPECT_EQ(captions, (std::vector<std::string>{"是(&Y)", "否(&N)", "取消"}));
  EXPECT_EQ(Form->MessageCodes, "");
}

}  // namespace
