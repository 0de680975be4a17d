// Language files: the folder by UI code page, applying files to a form through the class chain,
// the property-path walk, message lookup, and files that are missing, broken or hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilePath.h"
#include "LanguageControllerError.h"
#include "LanguageFiles.h"
#include "LanguageInstallation.h"
#include "PropertyPath.h"
#include "SampleForm.h"
#include "TButton.h"
#include "TComponentRead.h"
#include "TComboBox.h"
#include "TFont.h"
#include "TKwLangController.h"
#include "TLabel.h"
#include "TListView.h"
#include "TMemo.h"
#include "TypInfo.h"
#include "XmlDocument.h"

namespace {

// The UI code page alone picks the folder: 936 gives CHS, 950 gives CHT and 437 gives ENG. 1252
// gives an empty string. Client and server sides must agree.
TEST(LanguageFolderTest, FolderFollowsTheInterfaceCodePage) {
  struct Case {
    const char* UICodePage;
    const char* Code;  // the folder expected; nullptr: none
  } cases[] = {{"936", "CHS"}, {"950", "CHT"}, {"437", "ENG"}, {"1252", nullptr}};
  for (const Case& c : cases) {
    LanguageInstallation installation("936", c.UICodePage);
    // Files are written in all three folders, so the choice cannot depend on which folder exists.
    for (const char* code : {"CHS", "CHT", "ENG"}) installation.WriteLanguageFile(code, "TfrmBaseGene", "<x/>");
    std::string expected = c.Code ? installation.InstallFolder() + "MultiLanguage/" + c.Code + "/" : "";
    EXPECT_EQ(GetLanguageFolder(dtClient), expected) << c.UICodePage;
    EXPECT_EQ(GetLanguageFolder(dtServer), expected) << c.UICodePage;
  }
}

// Here the UI is 950 but no CHT file is written, so the folder comes back empty. The file name is
// then just the package name with .Lng added.
TEST(LanguageFolderTest, AMissingFolderGivesFileNamesWithoutFolder) {
  LanguageInstallation installation("936", "950");
  TObjectPtr<TKwLangController> controller(new TKwLangController(nullptr));
  EXPECT_EQ(GetLanguageFolder(dtClient), "");
  controller->SetLangPackageName("TfrmBaseGene");
  EXPECT_EQ(controller->GetFileName(), "TfrmBaseGene.Lng");
}

// A sample form with an English installation and a language controller on it.
class LanguageFileTest : public ::testing::Test {
 protected:
  LanguageFileTest() : FForm(CreateSampleForm()) {
    FController = new TKwLangController(FForm.get());
    FController->SetName("LangController");
  }

  // Applies the package's file as the form framework does: when the file exists.
  bool Apply(const std::string& package) {
    FController->SetLangPackageName(package);
    if (!FileExists(FController->GetFileName())) return false;
    FController->SetActive(true);
    FController->Reader().Translate(FForm.get());
    return true;
  }
  void Write(const std::string& package, const std::string& body) {
    FInstallation.WriteLanguageFile("ENG", package, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
  }
  template <class T>
  T* Get(const char* name) const {
    return FForm->Get<T>(name);
  }

  // A GB system with the 437 UI, so Write puts every file in the ENG folder with a UTF-8
  // declaration.
  LanguageInstallation FInstallation{"936", "437"};
  TObjectPtr<TfrmLangSample> FForm;
  TKwLangController* FController;
};

// The three packages are applied in order. The missing middle file is skipped, and the later file
// overrides the caption and lblOrder. lblOrder is wrapped in a Nested element and is still found,
// so matching does not depend on nesting depth. btnOK keeps what the base file gave it.
TEST_F(LanguageFileTest, TheClassChainAppliesEachFileLaterOnesWinning) {
  Write("TfrmBase", R"(<TfrmBase Caption="Base report">
      <btnOK Caption="OK" Hint="Run in background"/>
      <lblOrder Caption="Base order"/>
    </TfrmBase>)");
  Write("TfrmLangSample", R"(<TfrmLangSample Caption="Assembly Order Report">
      <Nested><lblOrder Caption="Assembly order no."/></Nested>
    </TfrmLangSample>)");
  std::vector<std::string> applied;
  for (const char* package : {"TfrmBase", "TfrmMissing", "TfrmLangSample"})
    if (Apply(package)) applied.push_back(package);

  EXPECT_EQ(applied, (std::vector<std::string>{"TfrmBase", "TfrmLangSample"}));
  EXPECT_EQ(FForm->GetCaption(), "Assembly Order Report");
  EXPECT_EQ(Get<TLabel>("lblOrder")->GetCaption(), "Assembly order no.");
  EXPECT_EQ(Get<TButton>("btnOK")->GetCaption(), "OK") << "the earlier file's values stay where not overridden";
  EXPECT_EQ(Get<TButton>("btnOK")->GetHint(), "Run in background");
}

TEST_F(LanguageFileTest, ExcludedControlsKeepTheirTexts) {
  // The root element is named R here. Its attributes still go to the form, which shows the root's
  // name is not matched against the form.
  Write("TfrmLangSample", R"(<R Caption="Report"><btnOK Caption="OK"/><lblOrder Caption="Order"/></R>)");
  // Blanks and letter case are ignored when matching: " BTNOK " still excludes btnOK.
  FController->GetExcludeControls()->SetText(" BTNOK \n");
  ASSERT_TRUE(Apply("TfrmLangSample"));
  EXPECT_EQ(FForm->GetCaption(), "Report");
  EXPECT_EQ(Get<TButton>("btnOK")->GetCaption(), "确定");
  EXPECT_EQ(Get<TLabel>("lblOrder")->GetCaption(), "Order");

  // A new list reaches the open reader at once.
  TObjectPtr<TStringList> none(new TStringList());
  // An empty list is set and the open reader translates again without being reopened, so btnOK now
  // takes the file's value.
  FController->SetExcludeControls(none.get());
  FController->Reader().Translate(FForm.get());
  EXPECT_EQ(Get<TButton>("btnOK")->GetCaption(), "OK");
}

// Items_5 on a shorter list grows it, with empty strings up to that index. Columns_2 and Items_7
// point past the end and add nothing. Unknown paths, an out-of-range index and a non-numeric Tag
// are skipped one by one, and the Caption after them is still applied.
TEST_F(LanguageFileTest, PropertyPathsReachListsColumnsItemsAndFonts) {
  TListItem* row = Get<TListView>("lvScheme")->GetItems()->Add();
  row->SetCaption("月底");
  Write("TfrmLangSample", R"(<R>
      <cboKind Items_5="Sixth" Items_0="Simplified"/>
      <mmNote Lines_0="Remarks"/>
      <lvScheme Columns_0.Caption="Scheme" Columns_1.Caption="Created" Columns_2.Caption="Nothing"
                Items_0.Caption="Month end" Items_7.Caption="Nothing"/>
      <lblOrder Font.Color="clRed" Font.Style="[fsBold]" Font.Name=" Tahoma" Foo_2.Bar="x" Caption.Nothing="x"
                Nothing="x" Items_99999999="x" Tag="not a number" Caption="Order"/>
      <lblNobody Caption="x"/>
    </R>)");
  ASSERT_TRUE(Apply("TfrmLangSample"));

  auto* kind = Get<TComboBox>("cboKind");
  EXPECT_EQ(kind->GetItems()->ToVector(), (std::vector<std::string>{"Simplified", "繁体", "", "", "", "Sixth"}));
  // Replacing item texts does not move the combo box's selection.
  EXPECT_EQ(kind->GetItemIndex(), 1) << "the combo box keeps its selection";
  EXPECT_EQ(Get<TMemo>("mmNote")->GetLines()->Get(0), "Remarks");
  auto* list = Get<TListView>("lvScheme");
  EXPECT_EQ(list->GetColumns()->Count(), 2);
  EXPECT_EQ(list->GetColumns()->Items(0)->GetCaption(), "Scheme");
  EXPECT_EQ(list->GetColumns()->Items(1)->GetCaption(), "Created");
  EXPECT_EQ(list->GetItems()->Count(), 1);
  EXPECT_EQ(list->GetItems()->Item(0)->GetCaption(), "Month end");
  TFont* font = Get<TLabel>("lblOrder")->GetFont();
  EXPECT_EQ(font->GetColor(), clRed);
  EXPECT_EQ(font->GetStyle(), SetOf(fsBold));
  EXPECT_EQ(Get<TLabel>("lblOrder")->GetCaption(), "Order") << "bad attributes before it are skipped";
  EXPECT_EQ(Get<TLabel>("lblOrder")->GetTag(), 0);
}

// The log shows open events first. Then comes a Before/After pair for each matched component: the
// form with its root node R, then btnOK. Changing the package name closes the controller, which
// fires BeforeClose and AfterClose and leaves it inactive.
TEST_F(LanguageFileTest, EventsTellOpeningLoadingAndClosing) {
  Write("TfrmLangSample", R"(<R Caption="Report"><btnOK Caption="OK"/></R>)");
  std::vector<std::string> log;
  auto note = [&log](const char* what) { return TNotifyEvent([&log, what](TObject*) { log.push_back(what); }); };
  FController->BeforeOpen = note("BeforeOpen");
  FController->AfterOpen = note("AfterOpen");
  FController->BeforeClose = note("BeforeClose");
  FController->AfterClose = note("AfterClose");
  FController->BeforeLoadComponent = TLoadComponentEvent(
      [&log](TComponent* component, XmlNode node) { log.push_back("Before " + component->GetName() + " " + node.Name()); });
  FController->AfterLoadComponent =
      TLoadComponentEvent([&log](TComponent* component, XmlNode) { log.push_back("After " + component->GetName()); });
  ASSERT_TRUE(Apply("TfrmLangSample"));
  // A second activation adds no log entries, so opening an open controller is a no-op.
  FController->SetActive(true);  // already open: nothing happens
  FController->SetLangPackageName("TfrmOther");
  EXPECT_FALSE(FController->GetActive());
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "Before frmLangSample R", "After frmLangSample",
                                           "Before btnOK btnOK", "After btnOK", "BeforeClose", "AfterClose"}));
}

// The two sources exclude each other. Setting inline XML clears the file name, and setting a file
// name clears the XML and closes the controller.
TEST_F(LanguageFileTest, InlineXmlAndFileNameReplaceEachOther) {
  FController->SetFileName("elsewhere.Lng");
  FController->SetXMLText("<R><btnOK Caption='Inline'/></R>");
  EXPECT_EQ(FController->GetFileName(), "");
  FController->SetActive(true);
  FController->Reader().Translate(FForm.get());
  EXPECT_EQ(Get<TButton>("btnOK")->GetCaption(), "Inline");
  FController->SetFileName("other.Lng");
  EXPECT_FALSE(FController->GetActive());
  EXPECT_EQ(FController->GetXMLText()->Count(), 0);
}

// Whatever is wrong with a file, opening it raises the controller's error and the form keeps
// every text it had.
TEST_F(LanguageFileTest, BrokenAndHostileFilesAreRefusedAndTheFormKeepsItsTexts) {
  // A file outside the language folder, which the external-entity case points at. That case must
  // fail like the others.
  std::string secret = FInstallation.WriteFile("secret.txt", "top secret");
  struct Case {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"not XML", "this is not XML"},
      {"unclosed", "<R Caption='x'><btnOK Caption='y'>"},
      {"empty", ""},
      {"binary", std::string("\x00\xff\xfe<R/>", 6)},
      {"external entity", "<!DOCTYPE R [<!ENTITY s SYSTEM \"file://" + secret + "\">]><R Caption='&s;'/>"},
      {"billion laughs",
       "<!DOCTYPE R [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
       "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
       "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]><R Caption='&i;'/>"},
  };
  // For each case, activation throws and the controller stays inactive. Asking for a reader also
  // throws. The package is cleared before the next case writes its file. The form's GB caption
  // never changes.
  for (const Case& c : cases) {
    FInstallation.WriteLanguageFile("ENG", "TfrmLangSample", c.Text);
    FController->SetLangPackageName("TfrmLangSample");
    EXPECT_THROW(FController->SetActive(true), LanguageControllerError) << c.Name;
    EXPECT_FALSE(FController->GetActive()) << c.Name;
    EXPECT_THROW(FController->Reader(), LanguageControllerError) << c.Name;
    FController->SetLangPackageName("");
    EXPECT_EQ(FForm->GetCaption(), "组合单报表") << c.Name;
  }
}

TEST_F(LanguageFileTest, OpeningWithoutFileOrTextAndReadingWhileClosedRaiseTheirTexts) {
  FController->SetFileName("");
  try {
    FController->SetActive(true);
    ADD_FAILURE() << "opened without a file";
  } catch (const LanguageControllerError& error) {
    // The exact texts of both errors are part of the contract checked here.
    EXPECT_STREQ(error.what(), "Cannot Find File !");
  }
  try {
    FController->Reader();
    ADD_FAILURE() << "a reader while closed";
  } catch (const LanguageControllerError& error) {
    EXPECT_STREQ(error.what(), "No active LanguageController!");
  }
}

// A description that opens a missing file still makes its form: the form keeps its texts.
TEST(LanguageDescriptionTest, AnActiveControllerWithAMissingFileStillMakesTheForm) {
  LanguageInstallation installation("936", "437");
  // This runs before the description that names TKwLangController is streamed.
  TKwLangController::StaticClass();
  std::string description = SampleDescription;
  // A controller object with Active = True is inserted before the description's last "end".
  description.insert(description.rfind("end"), "  object LangController: TKwLangController\n    Active = True\n  end\n");
  RegisterFormResource("LangSample.dfm", description);
  TObjectPtr<TfrmLangSample> form(CreateObject<TfrmLangSample>(Application));
  // Restores the plain description so later tests build the form without the controller.
  RegisterFormResource("LangSample.dfm", SampleDescription);
  auto* controller = form->Get<TKwLangController>("LangController");
  ASSERT_NE(controller, nullptr);
  // No ENG file exists, so the activation streamed from the description does not stick. The
  // controller ends inactive and the form keeps its GB caption.
  EXPECT_FALSE(controller->GetActive());
  EXPECT_EQ(form->GetCaption(), "组合单报表");
}

// The first sOption in document order, nested under Messages, wins over the later top-level one.
// An empty Msg gives "" rather than the default. These all give the default: a missing Msg
// attribute, an unknown or empty identifier, an identifier written as an XPath union, a missing
// file and a broken file. None of them throws.
TEST(LanguageMessageTest, MessagesComeFromTheFileOrTheDefault) {
  LanguageInstallation installation("936", "950");
  installation.WriteLanguageFile("CHT", "TfrmBaseGene", R"(<?xml version="1.0" encoding="UTF-8"?>
    <TfrmBaseGene>
      <Messages><sOption Msg="選擇條件文字"/></Messages>
      <sEmpty Msg=""/>
      <sNoMsg Text="x"/>
      <sOption Msg="second"/>
    </TfrmBaseGene>)");
  installation.WriteLanguageFile("CHT", "TfrmBroken", "<TfrmBroken><sOption Msg='x'>");
  struct Case {
    const char* Package;
    const char* Identifier;
    const char* Expected;
  } cases[] = {
      {"TfrmBaseGene", "sOption", "選擇條件文字"},
      {"TfrmBaseGene", "sEmpty", ""},
      {"TfrmBaseGene", "sNoMsg", "default"},
      {"TfrmBaseGene", "sMissing", "default"},
      {"TfrmBaseGene", "sOption | //sEmpty", "default"},
      {"TfrmBaseGene", "", "default"},
      {"TfrmMissing", "sOption", "default"},
      {"TfrmBroken", "sOption", "default"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetLangMsg(dtClient, c.Package, c.Identifier, "default"), c.Expected) << c.Package << " " << c.Identifier;
}

TEST(LanguageMessageTest, AFileInALegacyEncodingIsReadByItsDeclaration) {
  LanguageInstallation installation("936", "950");
  // "組合單" in Big5.
  installation.WriteLanguageFile("CHT", "TfrmBaseGene",
                                 "<?xml version=\"1.0\" encoding=\"Big5\"?><R><sTitle Msg=\"\xb2\xd5\xa6\x58\xb3\xe6\"/></R>");
  EXPECT_EQ(GetLangMsg(dtClient, "TfrmBaseGene", "sTitle", "default"), "組合單");
}

// Lookup by name is case-sensitive, so "hint" sets nothing. Index 5 is past the two attributes and
// has no effect. Index 0 reads Caption.
TEST(ComponentReadTest, AttributesAreReadByPositionOrByName) {
  TObjectPtr<TLabel> label(new TLabel(nullptr));
  XmlDocument document = XmlDocument::Parse("<lblOrder Caption='Order' Hint='Order number'/>");
  TComponentRead reader(label.get(), document.Root());
  reader.ReadItem(Variant("hint"));
  EXPECT_EQ(label->GetHint(), "");
  reader.ReadItem(Variant("Hint"));
  EXPECT_EQ(label->GetHint(), "Order number");
  reader.ReadItem(Variant(int32_t{5}));
  reader.ReadItem(Variant(int32_t{0}));
  EXPECT_EQ(label->GetCaption(), "Order");
}

// Identifier values such as clBlue and GB2312_CHARSET are accepted, and the blanks around taCenter
// are trimmed. Missing properties are ignored at either depth. An unknown value for an existing
// property throws, and the Try form reports false instead. GetClassProperty returns only
// object-valued properties, and HasProperty ignores case.
TEST(PropertyRoutinesTest, PathsIdentifiersAndMissingProperties) {
  TObjectPtr<TLabel> label(new TLabel(nullptr));
  SetPropertyByPath(label.get(), "Font.Color", Variant("clBlue"));
  SetPropertyByPath(label.get(), "Font.Charset", Variant("GB2312_CHARSET"));
  SetPropertyByPath(label.get(), "Alignment", Variant(" taCenter "));
  SetPropertyByPath(label.get(), "Nothing.Deeper", Variant("x"));
  SetPropertyByPath(label.get(), "Nothing", Variant("x"));
  EXPECT_EQ(label->GetFont()->GetColor(), clBlue);
  EXPECT_EQ(label->GetFont()->GetCharset(), GB2312_CHARSET);
  EXPECT_EQ(GetPropText(*label, "Alignment"), "taCenter");
  EXPECT_THROW(SetPropertyByPath(label.get(), "Font.Color", Variant("clNoSuchColour")), EPropertyError);
  EXPECT_FALSE(TrySetPropertyByPath(label.get(), "Font.Color", Variant("clNoSuchColour")));
  EXPECT_TRUE(TrySetPropertyByPath(label.get(), "Caption", Variant("x")));
  EXPECT_EQ(GetClassProperty(label.get(), "Font"), label->GetFont());
  EXPECT_EQ(GetClassProperty(label.get(), "Caption"), nullptr);
  EXPECT_TRUE(HasProperty(label.get(), "caption"));
  EXPECT_FALSE(HasProperty(label.get(), "Lines"));
}

}  // namespace
