#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Automation.h"
#include "TForm.h"
#include "UtilDialogs.h"

namespace {

// The utility routines below the user interface show their notice and question as message dialogs
// once the forms are linked in, and the answer comes back to them.
TEST(UtilDialogHandlers, NoticeAndAbortRetryAreMessageDialogs) {
  Automation ui;
  std::vector<std::string> shown;
  TModalResult answer = mrOk;
  ui.SetModalStep([&](TForm& dialog) {
    TComponent* message = dialog.FindComponent("Message");
    shown.push_back(message ? static_cast<TControl*>(message)->GetCaption() : dialog.GetCaption());
    dialog.SetModalResult(answer);
  });

  ShowNotice("Press OK to go on");
  EXPECT_EQ(shown, std::vector<std::string>{"Press OK to go on"});

  struct Case {
    TModalResult Answer;
    bool Retry;
  };
  for (const Case c : {Case{mrRetry, true}, Case{mrAbort, false}}) {
    shown.clear();
    answer = c.Answer;
    EXPECT_EQ(AskAbortRetry("The download failed"), c.Retry);
    EXPECT_EQ(shown, std::vector<std::string>{"The download failed"});
  }
}

}  // namespace
