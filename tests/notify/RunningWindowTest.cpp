// The running window as the report layer creates it by class name: borderless, aqua, a red text
// in the user's script, and an animation that waits to be switched on.
#include <gtest/gtest.h>

#include "ClassInfo.h"
#include "TAnimate.h"
#include "TApplication.h"
#include "TFont.h"
#include "TLabel.h"
#include "TestFolders.h"
#include "TfrmRunningWinC.h"

namespace {

// Each pass creates the window through the class registry, as the report layer does, under a
// different UI code page. 936 should give the simplified caption and 950 the traditional one.
TEST(RunningWindowTest, CreatedByNameWithItsLookInTheUsersScript) {
  struct TCase {
    const char* UICodePage;
    const char* Text;
  } cases[] = {{"936", "报表开启中，请稍候..."}, {"950", "報表開啟中，請稍候..."}};
  ScopedTempDir dir;
  ScopedEnv codePage("KW_SYSTEM_CODEPAGE", "936");
  // The registry file sets ClientPath to the temp folder's inst/ folder, which is where each pass
  // writes its OrvaneC.ini.
  ScopedEnv registry("KW_REGISTRY_FILE", dir.Write("registry.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\"
                                                                   "Orvane]\r\n\"ClientPath\"=\"" +
                                                                       dir.Path() + "inst/\"\r\n"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.UICodePage);
    // The ini file is rewritten before each window is created, so the caption reflects the
    // UICodePage of this pass, not that of the previous one.
    dir.Write("inst/OrvaneC.ini", std::string("[CodePage]\r\nUICodePage=") + c.UICodePage + "\r\nDBCodePage=936\r\n");
    const ClassInfo* windowClass = FindClass("TfrmRunningWinC");
    ASSERT_NE(windowClass, nullptr);
    // TObjectPtr frees the form at the end of each pass. dynamic_cast yields null if the class
    // does not create a TForm, and the next assertion catches that.
    TObjectPtr<TForm> window(dynamic_cast<TForm*>(windowClass->Create(Application)));
    ASSERT_NE(window, nullptr);
    // The static_cast relies on the class named TfrmRunningWinC having produced that type.
    auto* running = static_cast<TfrmRunningWinC*>(window.get());
    EXPECT_EQ(running->GetBorderStyle(), bsNone);
    EXPECT_EQ(running->GetClientWidth(), 158);
    EXPECT_EQ(running->GetClientHeight(), 51);
    EXPECT_EQ(running->GetColor(), clAqua);
    EXPECT_EQ(running->GetPosition(), poOwnerFormCenter);
    EXPECT_EQ(running->Label1->GetCaption(), c.Text);
    EXPECT_EQ(running->Label1->GetFont()->GetColor(), clRed);
    // The animation is built inactive and is switched on later.
    EXPECT_FALSE(running->Animate1->GetActive());
    EXPECT_EQ(running->Animate1->GetCommonAVI(), aviFindFile);
    EXPECT_EQ(running->Animate1->GetStopFrame(), 8);
  }
}

}  // namespace
