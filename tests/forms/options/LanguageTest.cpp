// The option layer's texts in the shipped language files: an English interface shows the
// translated controls, the preview and the refusals; both files hold every text the layer asks for.

#include "LanguageFiles.h"
#include "OptFixture.h"
#include "TGroupBox.h"
#include "TLabel.h"

namespace {

class EnglishTest : public OptFixture {
 protected:
  // The constructor runs before OptFixture::SetUp, so the installation it writes gets interface
  // code page "437" and copies of both shipped language files.
  EnglishTest() {
    FUICodePage = "437";
    FShippedLanguages = {"ENG", "CHT"};
  }
};

TEST_F(EnglishTest, ControlsPreviewAndRefusalsAreTranslated) {
  EXPECT_EQ(Form->grpGenTime->GetCaption(), "Generation time");
  EXPECT_EQ(Form->rdoExceptTime->GetCaption(), "Generate at this time");
  // Index 5 is expected to be Friday, the same index the periodic tests choose for Friday.
  EXPECT_EQ(Form->cboDayofWeek->GetItems()->Strings(5), "Friday");
  EXPECT_EQ(Form->gbPreview->GetCaption(), "Run preview");

  FillConditions();
  PressPeriodic();
  Form->meStartDate->SetText("2030/01/10");
  // No period time is typed here, so the first listed run is the start date at 00:00.
  EXPECT_TRUE(FUi.ReadText("frmZelx01.lblPreview", "Caption").starts_with("Next runs:\r\n2030/01/10 00:00"));
  Form->rbEveryHour->Click();
  Form->edEveryHour->SetText("1.2.3");
  Form->btnOk->Click();
  // The malformed interval "1.2.3" stops the submission: no job reaches the server and exactly one
  // dialog is shown.
  EXPECT_TRUE(Server->Jobs.empty());
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_TRUE(Dialogs[0].starts_with("The periodic settings are not valid")) << Dialogs[0];
}

TEST_F(EnglishTest, NotifyButtonMovesRightOfTheLongerCaption) {
  Form->LayoutSystemPage();
  // 160 is the left edge expected once the page is laid out with the English captions.
  EXPECT_EQ(Form->btnNotify->GetLeft(), 160);
}

TEST_F(EnglishTest, BothFilesHoldEveryMessageOfTheLayer) {
  const char* keys[] = {"sBadSchedule", "sBadDateRule", "sPreviewRuns", "sPreviewInvalid",
                        "sPreviewNoRun", "sPreviewRules", "sPreviewKept", "sPreviewBadRule"};
  for (const char* code : {"ENG", "CHT"}) {
    // The keys are looked up in the copies written into the temporary installation; each must open
    // an element with a Msg attribute.
    const std::string folder = FDir.Path() + "inst/MultiLanguage/" + code + "/";
    for (const char* key : keys) {
      SCOPED_TRACE(std::string(code) + " " + key);
      const std::string text = ReadFileText(folder + "TfrmBaseOpt.Lng");
      EXPECT_NE(text.find(std::string("<") + key + " Msg=\""), std::string::npos);
    }
  }
}

}  // namespace
