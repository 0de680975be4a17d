// The assembly-order form is the library's report form class, on the report layer, and carries
// its identity and its option counts.

#include <gtest/gtest.h>

#include "TApplication.h"
#include "TBitBtn.h"
#include "TestFolders.h"
#include "TfrmZelr07.h"

namespace {

// Needs no fixture: a registry file that is never written and code page 936 are enough to create
// the registered class without an owner.
TEST(ReportFormTest, IsTheRegisteredReportFormWithItsVersionAndProgram) {
  ScopedTempDir dir;
  ScopedEnv registry("KW_REGISTRY_FILE", dir.Path() + "none.reg");
  ScopedEnv codePage("KW_SYSTEM_CODEPAGE", "936");
  ASSERT_EQ(frmBaseGeneClass, &TfrmZelr07::StaticClass());
  TObjectPtr<TfrmBaseGene> form(dynamic_cast<TfrmBaseGene*>(frmBaseGeneClass->Create(nullptr)));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->InheritsFrom("TfrmBaseRpt"));
  EXPECT_TRUE(form->InheritsFrom("TfrmBaseOpt"));
  EXPECT_EQ(form->GetName(), "frmZelr07");
  EXPECT_EQ(form->VersionText, "890607");
  EXPECT_EQ(form->GetCaption(), "frmZelr07");
  EXPECT_EQ(form->GetWidth(), 560);
  ASSERT_NE(form->btnOk, nullptr);
  EXPECT_EQ(form->btnOk->GetCaption(), "后台处理");
  form->SetModuleFileName("/opt/kw/libZELR07C.so");
  // With the module file set first, SetupProgram gives the program ID, the counts and a width of
  // 640 in place of 560.
  form->SetupProgram();
  EXPECT_EQ(form->ProgramID, "ZELR07");
  EXPECT_EQ(form->EnvCount, 14);
  EXPECT_EQ(form->BaseOptionCount, 4);
  EXPECT_EQ(form->OptionCount, 10);
  EXPECT_EQ(form->GetWidth(), 640);
}

}  // namespace
