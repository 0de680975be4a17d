/*
 * Reads textual form descriptions into live components and checks the result: each value syntax
 * reaching its property, errors carrying file, line and column, lists and collections not left
 * stuck after a failure, duplicate form names getting a suffix, and the bare parser keeping the
 * tree it read. The helper classes publish what the reader needs through ClassBuilder: TColumn and
 * TListHolder supply collection, string-list, reference, float and character properties, and
 * TDescribedForm publishes the methods that event properties name. Read creates an unowned
 * TDescribedForm and fills it from text under the file name test.dfm.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FormParser.h"
#include "FormReader.h"
#include "TCollection.h"
#include "TStringList.h"
#include "TestControls.h"

namespace {

// A form with a string list, a collection and a reference property, for reading descriptions.
class TColumn : public TCollectionItem {
 public:
  explicit TColumn(TCollection* collection) : TCollectionItem(collection) {}
  static const ClassInfo& StaticClass() {
    // Width is registered with 50, the same value FWidth starts with; the second column in the
    // values test leaves Width out of its description.
    static const ClassInfo& info = ClassBuilder<TColumn>("TColumn", TCollectionItem::StaticClass())
                                       .Property("Caption", &TColumn::GetCaption, &TColumn::SetCaption, "")
                                       .Property("Width", &TColumn::GetWidth, &TColumn::SetWidth, 50)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& caption) { FCaption = caption; }
  int GetWidth() const { return FWidth; }
  void SetWidth(int width) { FWidth = width; }

 private:
  std::string FCaption;
  int FWidth = 50;
};

class TListHolder : public TWinControl {
 public:
  // The collection builds its items through the TColumn factory, so each "item" under Columns
  // becomes a TColumn, which the tests cast to.
  explicit TListHolder(TComponent* owner)
      : TWinControl(owner), FColumns(new TCollection(TColumn::StaticClass(), TCollection::FactoryOf<TColumn>())) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info =
        ClassBuilder<TListHolder>("TListHolder", TWinControl::StaticClass())
            .Object("Items", &TListHolder::GetItems, &TListHolder::SetItems)
            .Object("Columns", &TListHolder::GetColumns, &TListHolder::SetColumns)
            .Object("FocusControl", &TListHolder::GetFocusControl, &TListHolder::SetFocusControl)
            .Property("Ratio", &TListHolder::GetRatio, &TListHolder::SetRatio, 0.0)
            .Property("Mark", &TListHolder::GetMark, &TListHolder::SetMark)
            .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TStringList* GetItems() const { return FItems.get(); }
  // Items and Columns are object properties whose setters copy into the owned objects with Assign
  // instead of taking the pointer, so the holder keeps ownership of FItems and FColumns.
  void SetItems(TStringList* items) { FItems->Assign(*items); }
  TCollection* GetColumns() const { return FColumns.get(); }
  void SetColumns(TCollection* columns) { FColumns->Assign(*columns); }
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* control) { FFocusControl = control; }
  double GetRatio() const { return FRatio; }
  void SetRatio(double ratio) {
    FRatio = ratio;
    // Records whether the control was in its loading state when this setter ran; the values test
    // expects true here and expects csLoading to be gone once reading ends.
    LoadingWhenRatioSet = InState(csLoading);
  }
  bool LoadingWhenRatioSet = false;
  char32_t GetMark() const { return FMark; }
  void SetMark(char32_t mark) { FMark = mark; }
  std::vector<std::string> LoadedWith;

  void Loaded() override {
    TWinControl::Loaded();
    // Snapshots the items at Loaded time; the values test compares this snapshot with the final
    // list.
    LoadedWith = FItems->ToVector();
  }

 private:
  TObjectPtr<TStringList> FItems{new TStringList};
  TObjectPtr<TCollection> FColumns;
  TWinControl* FFocusControl = nullptr;
  double FRatio = 0;
  char32_t FMark = U'-';
};

// Calling StaticClass during static initialisation builds TListHolder's class information before
// any description names the class.
inline const ClassInfo& RegisteredListHolder = TListHolder::StaticClass();

class TDescribedForm : public TForm {
 public:
  explicit TDescribedForm(TComponent* owner) : TForm(owner) {}
  static const ClassInfo& StaticClass() {
    // Publishing the methods by name lets an event property such as OnClick = ListClick bind to
    // them; FormKeyDown has the key-event signature and ListClick the notify signature, which the
    // "does not match" error case relies on.
    static const ClassInfo& info = ClassBuilder<TDescribedForm>("TDescribedForm", TForm::StaticClass())
                                       .Method("ListClick", &TDescribedForm::ListClick)
                                       .Method("FormKeyDown", &TDescribedForm::FormKeyDown)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  void ListClick(TObject*) {}
  void FormKeyDown(TObject*, uint16_t&, TShiftState) {}
};

TObjectPtr<TDescribedForm> Read(const std::string& text) {
  TObjectPtr<TDescribedForm> form(CreateObject<TDescribedForm>(nullptr));
  // This file name is what EFormDescriptionError::File and the start of every message report in
  // these tests.
  ReadFormDescription(*form, text, "test.dfm");
  return form;
}

TEST(FormDescriptionTest, ValuesOfEveryKindReachTheirProperties) {
  // Caption joins quoted parts with '+', doubles a quote inside a string and uses #n or #$n for
  // character codes; $ marks hex, 1.5E1 is 15, Items.Strings takes a parenthesised list and
  // Columns an <item ... end> list. FocusControl names edName before edName is declared.
  auto form = Read(R"(object frmDescribed: TDescribedForm
  Caption = 'It''s '#25105#$4E2D' ok' + 'ay'
  Font.Style = [fsBold, fsItalic]
  Color = $00FF8000
  Tag = -7
  object lst: TListHolder
    Ratio = 1.5E1
    Mark = '*'
    FocusControl = edName
    Items.Strings = (
      'one'
      'two'#9'tabs')
    Columns = <
      item
        Caption = 'First'
        Width = 80
      end
      item
        Caption = 'Second'
      end>
    OnClick = ListClick
  end
  object edName: TTestEdit
    Text = #55357#56832
  end
end
)");
  EXPECT_EQ(form->GetCaption(), "It's \xE6\x88\x91\xE4\xB8\xAD okay");
  EXPECT_EQ(form->GetFont()->GetStyle(), SetOf(fsBold) | SetOf(fsItalic));
  EXPECT_EQ(form->GetColor(), 0x00FF8000);
  EXPECT_EQ(form->GetTag(), -7);
  auto* list = static_cast<TListHolder*>(form->FindComponent("lst"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetParent(), form.get());
  EXPECT_DOUBLE_EQ(list->GetRatio(), 15.0);
  EXPECT_TRUE(list->LoadingWhenRatioSet);
  EXPECT_FALSE(list->InState(csLoading));
  EXPECT_FALSE(form->InState(csLoading));
  EXPECT_EQ(list->GetMark(), U'*');
  EXPECT_EQ(list->GetFocusControl(), form->FindComponent("edName"));  // resolved after edName exists
  EXPECT_EQ(list->GetItems()->ToVector(), (std::vector<std::string>{"one", "two\ttabs"}));
  EXPECT_EQ(list->LoadedWith, list->GetItems()->ToVector());  // Loaded runs after all properties
  ASSERT_EQ(list->GetColumns()->Count(), 2);
  EXPECT_EQ(static_cast<TColumn*>(list->GetColumns()->Items(0))->GetWidth(), 80);
  EXPECT_EQ(static_cast<TColumn*>(list->GetColumns()->Items(1))->GetCaption(), "Second");
  EXPECT_EQ(GetMethodProp(*list, "OnClick").Name, "ListClick");
  EXPECT_EQ(static_cast<TTestEdit*>(form->FindComponent("edName"))->GetText(), "\xF0\x9F\x98\x80");  // a pair
}

TEST(FormDescriptionTest, ErrorsNameFileLineAndColumn) {
  struct Case {
    const char* Text;
    int Line;
    int Column;
    const char* Message;
  };
  // Columns count characters, not bytes: in the last case the multibyte character in the quotes
  // takes column 14, its closing quote 15, so Tag starts at 17. A bad value is reported at its
  // property name, column 3 in most cases, while a missing method or component is reported at the
  // value, e.g. column 15 after the 14 characters of "  OnKeyDown = ". A missing 'end' points back
  // to the object at 1:1.
  const Case cases[] = {
      {"object frm: TDescribedForm\n  object x: TNoSuchClass\n  end\nend", 2, 3, "Class TNoSuchClass not found"},
      {"object frm: TDescribedForm\n  Colour = clRed\nend", 2, 3, "Property Colour does not exist"},
      {"object frm: TDescribedForm\n  Font.Nme = 'x'\nend", 2, 3, "Property Nme does not exist in TFont"},
      {"object frm: TDescribedForm\n  OnKeyDown = NoSuchMethod\nend", 2, 15, "Method NoSuchMethod not found"},
      {"object frm: TDescribedForm\n  OnKeyDown = ListClick\nend", 2, 3, "does not match"},
      {"object frm: TDescribedForm\n  Align = alMiddle\nend", 2, 3, "'alMiddle' is not a TAlign"},
      {"object frm: TDescribedForm\n  Tag = 'abc'\nend", 2, 3, "'abc' is not an integer"},
      {"object frm: TDescribedForm\n  Font.Style = [fsBold, fsHuge]\nend", 2, 3, "'fsHuge' is not an element"},
      {"object frm: TDescribedForm\n  ActiveControl = edMissing\nend", 2, 19, "Component edMissing not found"},
      {"object frm: TDescribedForm\n  inherited edName: TTestEdit\n  end\nend", 2, 3, "Inherited component edName"},
      {"object frm: TDescribedForm\n  object a: TTestEdit\n  end\n  object a: TTestEdit\n  end\nend", 4, 3,
       "A component named a already exists"},
      {"object frm: TTestEdit\nend", 1, 1, "The description is for TTestEdit"},
      {"object frm: TDescribedForm\n  Caption = 'open\nend", 2, 13, "Unterminated string"},
      {"object frm: TDescribedForm\n  Caption 'x'\nend", 2, 11, "'=' expected"},
      {"object frm: TDescribedForm\n  Font.Style = [fsBold\nend", 3, 1, "',' or ']' expected"},
      {"object frm: TDescribedForm\n  Caption = 'x'\n", 1, 1, "'end' of TDescribedForm missing"},
      {"object frm: TDescribedForm\nend\nend", 3, 1, "Text after the final 'end'"},
      {"object frm: TDescribedForm\n  Tag = @\nend", 2, 9, "Unexpected character '@'"},
      {"object frm: TDescribedForm\n  Caption = #\nend", 2, 13, "Character code expected"},
      {"object frm: TDescribedForm\n  \xE4\xB8\xAD = 1\nend", 2, 3, "Unexpected character"},
      {"object frm: TDescribedForm\n  Caption = '\xE4\xB8\xAD' Tag = x\nend", 2, 17, "'x' is not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      Read(c.Text);
      ADD_FAILURE() << "no error";
    } catch (const EFormDescriptionError& e) {
      EXPECT_EQ(e.File(), "test.dfm");
      EXPECT_EQ(e.Line(), c.Line);
      EXPECT_EQ(e.Column(), c.Column);
      EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.what();
      // what() starts with the file name, an opening parenthesis, the line and a colon, e.g.
      // "test.dfm(2:" for the first case.
      EXPECT_EQ(std::string(e.what()).rfind("test.dfm(" + std::to_string(c.Line) + ":", 0), 0u);
    }
  }
}

TEST(FormDescriptionTest, AFailedListOrCollectionIsNotLeftInsideAnUpdate) {
  struct Case {
    const char* Property;
    // Changes the list or collection and answers whether its listeners were told.
    std::function<bool(TListHolder&)> ChangeIsTold;
  };
  // Each property fails partway through: the only column's Width gets a string, and a set value
  // follows a valid string in the list.
  const Case cases[] = {
      {"Columns = <\n      item\n        Width = 'wide'\n      end>",
       [](TListHolder& list) {
         bool told = false;
         list.GetColumns()->OnUpdate = TEvent<TCollection*, TCollectionItem*>(
             [&told](TCollection*, TCollectionItem*) { told = true; });
         list.GetColumns()->Add();
         return told;
       }},
      {"Items.Strings = (\n      'one'\n      [fsBold])",
       [](TListHolder& list) {
         bool told = false;
         list.GetItems()->OnChange = TNotifyEvent([&told](TObject*) { told = true; });
         list.GetItems()->Add("two");
         return told;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Property);
    TObjectPtr<TDescribedForm> form(CreateObject<TDescribedForm>(nullptr));
    const std::string text = std::string("object frm: TDescribedForm\n  object lst: TListHolder\n    ") + c.Property +
                             "\n  end\nend";
    // The reader throws after lst was created, so lst can still be found and changed afterwards.
    EXPECT_THROW(ReadFormDescription(*form, text, "test.dfm"), EFormDescriptionError);
    auto* list = static_cast<TListHolder*>(form->FindComponent("lst"));
    ASSERT_NE(list, nullptr);
    // A change reaching OnUpdate or OnChange shows the failed read did not leave the collection or
    // list in its update state.
    EXPECT_TRUE(c.ChangeIsTold(*list));
  }
}

TEST(FormDescriptionTest, ASecondFormOfTheSameNameGetsASuffix) {
  TObjectPtr<TComponent> owner(new TComponent(nullptr));
  auto* first = CreateObject<TDescribedForm>(owner.get());
  auto* second = CreateObject<TDescribedForm>(owner.get());
  // Both forms share an owner; the second read finds frmX taken under it and names its form frmX_1
  // instead of failing.
  ReadFormDescription(*first, "object frmX: TDescribedForm\nend", "a.dfm");
  ReadFormDescription(*second, "object frmX: TDescribedForm\nend", "a.dfm");
  EXPECT_EQ(first->GetName(), "frmX");
  EXPECT_EQ(second->GetName(), "frmX_1");
}

TEST(FormDescriptionTest, ParserKeepsTheTree) {
  // ParseFormDescription returns the syntax tree alone, with no components made. Binary data is
  // hex digits in either case with spaces ignored: {0A0b FF} gives the three bytes 0x0A, 0x0B and
  // 0xFF.
  FormObject root = ParseFormDescription(
      "inherited frmA: TfrmA [0]\n  Left = -3\n  Data = {0A0b FF}\n  object b: TB\n  end\nend", "x.dfm");
  EXPECT_EQ(root.ObjectKind, FormObject::Kind::Inherited);
  EXPECT_EQ(root.Name, "frmA");
  EXPECT_EQ(root.ClassName, "TfrmA");
  ASSERT_EQ(root.Properties.size(), 2u);
  EXPECT_EQ(root.Properties[0].Value.Integer, -3);
  EXPECT_EQ(root.Properties[1].Value.ValueKind, FormValue::Kind::Binary);
  EXPECT_EQ(root.Properties[1].Value.Text, std::string("\x0A\x0B\xFF"));
  ASSERT_EQ(root.Children.size(), 1u);
  EXPECT_EQ(root.Children[0].Position.Line, 4);
  EXPECT_EQ(root.Children[0].Position.Column, 3);
}

TEST(FormDescriptionTest, TabOrdersOfOneDescriptionArrangeItsControls) {
  auto form = Read(R"(object frmTabs: TDescribedForm
  object edA: TTestEdit
    TabOrder = 2
  end
  object edB: TTestEdit
    TabOrder = 0
  end
  object edC: TTestEdit
    TabOrder = 1
  end
end
)");
  std::vector<TWinControl*> list;
  // Controls follow their TabOrder values, not declaration order: edA 2, edB 0 and edC 1 give edB,
  // edC, edA.
  form->GetTabOrderList(list);
  std::vector<std::string> names;
  for (TWinControl* control : list) names.push_back(control->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"edB", "edC", "edA"}));
}

TEST(FormDescriptionTest, UnpairedSurrogateCodesBecomeReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* Codes;
    std::string Expected;
  };
  // A code that has no partner, alone, between quoted text or before a complete pair, becomes one
  // replacement character, while a complete pair that follows still joins into one four-byte
  // character.
  for (const Case& c : {Case{"#56320", replacement}, Case{"#55357", replacement},
                        Case{"'a'#56320'b'", "a" + replacement + "b"},
                        Case{"#56320#55357#56832", replacement + "\xF0\x9F\x98\x80"},
                        Case{"#55357#55357#56832", replacement + "\xF0\x9F\x98\x80"}}) {
    auto form = Read(std::string("object frm: TDescribedForm\n  Caption = ") + c.Codes + "\nend");
    EXPECT_EQ(form->GetCaption(), c.Expected) << c.Codes;
  }
}

}  // namespace
