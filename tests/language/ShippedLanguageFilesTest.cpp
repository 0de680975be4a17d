// The language files the product ships: every text the forms ask for is there, and a form read
// from its description shows traditional Chinese after the converter's pass and English after
// its language files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClassBuilder.h"
#include "FormResources.h"
#include "LanguageFiles.h"
#include "LanguageInstallation.h"
#include "TApplication.h"
#include "TButton.h"
#include "TCheckBox.h"
#include "TCodeConverter.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TKwLangController.h"
#include "TLabel.h"

namespace {

// The root folder comes from the KW_SOURCE_DIR environment variable, which must be set for these
// tests, and each file sits at language/MultiLanguage/<code>/<package>.Lng under it.
std::string ShippedFile(const std::string& code, const std::string& package) {
  return ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/language/MultiLanguage/" + code + "/" + package +
                      ".Lng");
}

// Copies the shipped files of a language into the installation.
void InstallShippedFiles(const LanguageInstallation& installation, const std::string& code) {
  // Each language gets the same three packages, and the keys checked below belong to these three
  // only.
  for (const char* package : {"TfrmBaseGene", "TfrmBaseRpt", "TfrmGeneCondition"})
    installation.WriteLanguageFile(code, package, ShippedFile(code, package));
}

// For each interface code page, the files of the language code LanguageCode derives are installed,
// and each key must come back non-empty and unlike the "<missing>" default, so a key absent from a
// file fails with its code, package and key named.
TEST(ShippedLanguageFilesTest, EveryTextTheFormsAskForIsTranslated) {
  struct Package {
    const char* Name;
    std::vector<const char*> Keys;
  } packages[] = {
      {"TfrmBaseGene",
       {"sOption", "sOptionInf", "sEnvSetting", "sDatePramError", "sYMPramError", "sProjectName", "sCreateTime",
        "sDeleteProj", "sProjNameEmpty", "sProjNameError", "sProjNameExist", "sFailedRename"}},
      {"TfrmBaseRpt", {"sFailedReason", "sFailedRunJobQ", "sFailedOpenRep"}},
      {"TfrmGeneCondition", {"sEmptyProjName", "sReplaceProj"}},
  };
  // The system code page stays 936 in each pass, so only the interface code page chooses the
  // language.
  for (const char* uiCodePage : {"950", "437"}) {
    LanguageInstallation installation("936", uiCodePage);
    std::string code = LanguageCode(uiCodePage);
    InstallShippedFiles(installation, code);
    for (const Package& package : packages)
      for (const char* key : package.Keys) {
        std::string text = GetLangMsg(dtClient, package.Name, key, "<missing>");
        EXPECT_NE(text, "<missing>") << code << " " << package.Name << " " << key;
        EXPECT_FALSE(text.empty()) << code << " " << package.Name << " " << key;
      }
  }
  // A separate installation checks one actual English text, so a file that held every key but
  // wrong texts would still fail here.
  LanguageInstallation english("936", "437");
  InstallShippedFiles(english, "ENG");
  EXPECT_EQ(GetLangMsg(dtClient, "TfrmBaseGene", "sProjectName", ""), "Scheme name");
}

// The save-scheme dialog's controls, as its description gives them in simplified Chinese.
class TfrmSchemeSample : public TForm {
 public:
  explicit TfrmSchemeSample(TComponent* owner) : TForm(owner) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TfrmSchemeSample>("TfrmSchemeSample", TForm::StaticClass()).Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  template <class T>
  T* Get(const char* name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
};

// The converter and the language controller are components of the form itself, the controller
// inactive until CreateTranslatedSchemeForm switches it on; lblCondition's caption starts with
// spaces, and both translated forms are expected to show it without them.
constexpr const char* SchemeDescription = R"(object frmGeneCondition: TfrmSchemeSample
  Caption = '储存方案'
  object lblCondition: TLabel
    Caption = '         方案名'
  end
  object gbDateFields: TGroupBox
    Caption = '日期字段'
    object spDate_B: TCheckBox
      Caption = '起始日期'
    end
    object cboSetDay_B1: TComboBox
      Style = csDropDownList
      Items.Strings = (
        '周'
        '月')
      ItemIndex = 1
    end
    object cboSetDay_B2: TComboBox
      Style = csDropDownList
      Items.Strings = (
        '加/减'
        '第一天'
        '最后一天')
    end
  end
  object btnOk: TButton
    Caption = '确定'
  end
  object btnCancel: TButton
    Caption = '取消'
  end
  object KwConverter: TCodeConverter
  end
  object LangController: TKwLangController
    Active = False
  end
end
)";

// The three StaticClass calls register the form class and the two component classes the
// description names, before the resource is registered and the form is read from it.
TfrmSchemeSample* CreateSchemeForm() {
  TfrmSchemeSample::StaticClass();
  TCodeConverter::StaticClass();
  TKwLangController::StaticClass();
  RegisterFormResource("SchemeSample.dfm", SchemeDescription);
  return CreateObject<TfrmSchemeSample>(Application);
}

// The sample dialog after its language files and the converter's pass, as a form shows itself.
TObjectPtr<TfrmSchemeSample> CreateTranslatedSchemeForm() {
  TObjectPtr<TfrmSchemeSample> form(CreateSchemeForm());
  auto* controller = form->Get<TKwLangController>("LangController");
  // The package name chooses which .Lng file the controller reads, so it is set before SetActive.
  controller->SetLangPackageName("TfrmGeneCondition");
  controller->SetActive(true);
  // The language files are applied first and the converter's pass then runs over the texts they
  // left.
  controller->Reader().Translate(form.get());
  form->Get<TCodeConverter>("KwConverter")->ConvertForm(form.get());
  return form;
}

// With system and interface code page 950 and the CHT files installed, the texts must come out in
// traditional characters and the label's font must be switched to the Big5 charset.
TEST(ShippedLanguageFilesTest, ATraditionalInterfaceShowsTheFormInTraditionalChinese) {
  LanguageInstallation installation("950", "950");
  InstallShippedFiles(installation, "CHT");
  TObjectPtr<TfrmSchemeSample> form = CreateTranslatedSchemeForm();

  EXPECT_EQ(form->GetCaption(), "儲存方案");
  EXPECT_EQ(form->Get<TLabel>("lblCondition")->GetCaption(), "方案名稱");
  EXPECT_EQ(form->Get<TGroupBox>("gbDateFields")->GetCaption(), "日期欄位");
  EXPECT_EQ(form->Get<TCheckBox>("spDate_B")->GetCaption(), "起始日期");
  EXPECT_EQ(form->Get<TComboBox>("cboSetDay_B2")->GetItems()->Get(2), "最後一天");
  // The selected index stays 1 after the combo box's item texts are replaced.
  EXPECT_EQ(form->Get<TComboBox>("cboSetDay_B1")->GetItemIndex(), 1);
  EXPECT_EQ(form->Get<TButton>("btnOk")->GetCaption(), "確定");
  EXPECT_EQ(form->Get<TLabel>("lblCondition")->GetFont()->GetCharset(), CHINESEBIG5_CHARSET);
}

// With interface code page 437 the ENG files apply, so the captions and both combo boxes' items
// come from the files while cboSetDay_B1 keeps its index of 1.
TEST(ShippedLanguageFilesTest, AnEnglishInterfaceShowsTheFormInEnglish) {
  LanguageInstallation installation("936", "437");
  InstallShippedFiles(installation, "ENG");
  TObjectPtr<TfrmSchemeSample> form = CreateTranslatedSchemeForm();

  EXPECT_EQ(form->Get<TLabel>("lblCondition")->GetCaption(), "Scheme name");
  EXPECT_EQ(form->Get<TGroupBox>("gbDateFields")->GetCaption(), "Date fields");
  EXPECT_EQ(form->Get<TCheckBox>("spDate_B")->GetCaption(), "Start date");
  EXPECT_EQ(form->Get<TComboBox>("cboSetDay_B1")->GetItems()->ToVector(), (std::vector<std::string>{"Week", "Month"}));
  EXPECT_EQ(form->Get<TComboBox>("cboSetDay_B1")->GetItemIndex(), 1);
  EXPECT_EQ(form->Get<TComboBox>("cboSetDay_B2")->GetItems()->Get(1), "First day");
  EXPECT_EQ(form->Get<TButton>("btnOk")->GetCaption(), "OK");
  EXPECT_EQ(form->Get<TButton>("btnCancel")->GetCaption(), "Cancel");
}

}  // namespace
