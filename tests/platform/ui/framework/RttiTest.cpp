/*
 * Exercises the framework's run-time type information through the test controls. The tests cover
 * text access to published properties by dotted path, the errors that refused access raises,
 * swapping event handlers by name, dispatch of user messages to handlers a class registers, and
 * the class list. They also check behaviour built on that machinery: free notification, font size
 * and height conversion, values a child takes from its parent, and copying of collections. Each
 * test builds its own objects, mostly without an owner and held by TObjectPtr, so the tests share
 * no state.
 */
#include <gtest/gtest.h>

#include <map>

#include "ClassBuilder.h"
#include "MessageQueue.h"
#include "TApplication.h"
#include "TCollection.h"
#include "TForm.h"
#include "TStrings.h"
#include "TestControls.h"
#include "TypInfo.h"

namespace {

// Each text is written and read back. Identifiers match regardless of case and read back in their
// declared spelling, and numbers that match an identifier read back as that identifier (Align 2
// gives alBottom, Cursor -3 gives crCross). Colours without a name stay hexadecimal, and set
// members read back bracketed and comma-separated with no spaces.
TEST(RttiTest, DottedPathsIdentifiersAndSets) {
  TObjectPtr<TTestEdit> edit(new TTestEdit(nullptr));
  struct Case {
    const char* Path;
    const char* Text;
    const char* ReadBack;
  };
  for (Case c : {Case{"Font.Name", "Tahoma", "Tahoma"}, Case{"Font.Charset", "GB2312_CHARSET", "GB2312_CHARSET"},
                 Case{"Font.Charset", "136", "CHINESEBIG5_CHARSET"}, Case{"Font.Color", "$000000FF", "clRed"},
                 Case{"Font.Color", "$00123456", "$00123456"}, Case{"Color", "clWindow", "clWindow"},
                 Case{"Cursor", "crHandPoint", "crHandPoint"}, Case{"Cursor", "-3", "crCross"},
                 Case{"Align", "alclient", "alClient"}, Case{"Align", "2", "alBottom"}, Case{"Font.Style", "[]", "[]"},
                 Case{"Font.Style", "fsItalic, fsBold", "[fsBold,fsItalic]"}, Case{"Visible", "false", "False"},
                 Case{"Hint", "Tip", "Tip"}}) {
    SetPropText(*edit, c.Path, c.Text);
    EXPECT_EQ(GetPropText(*edit, c.Path), c.ReadBack) << c.Path << " = " << c.Text;
  }
  // The last Align case wrote 2, so the ordinal read next is alBottom; Visible's variant keeps a
  // boolean type rather than an integer.
  EXPECT_EQ(GetPropValue(*edit, "Visible").VType(), varBoolean);
  EXPECT_EQ(GetOrdProp(*edit, "Align"), alBottom);
  EXPECT_EQ(PropType(*edit, "Font"), tkClass);
  EXPECT_EQ(GetObjectProp(*edit, "Font"), edit->GetFont());
}

// Every case must raise EPropertyError: an unknown name at either level, a path through a
// non-object property, text that does not parse, an ordinal outside its range, an unclosed set, or
// an object or event property given as text.
TEST(RttiTest, RefusedAccessRaisesPropertyErrors) {
  TObjectPtr<TTestEdit> edit(new TTestEdit(nullptr));
  struct Case {
    const char* Path;
    const char* Text;
  };
  for (Case c : {Case{"Nothing", "1"}, Case{"Font.Nothing", "1"}, Case{"Hint.Length", "1"}, Case{"Left", "x"},
                 Case{"Align", "alNowhere"}, Case{"Align", "99"}, Case{"Font.Style", "[fsBold"},
                 Case{"Font.Color", "clNoColour"}, Case{"Font", "x"}, Case{"OnClick", "x"}, Case{"Font.Charset", "300"},
                 Case{"Cursor", "40000"}}) {
    EXPECT_THROW(SetPropText(*edit, c.Path, c.Text), EPropertyError) << c.Path << " = " << c.Text;
  }
  TObjectPtr<TForm> form(CreateObject<TForm>(nullptr));
  // A font is not a control, so it cannot become the form's ActiveControl.
  EXPECT_THROW(SetObjectProp(*form, "ActiveControl", form->GetFont()), EPropertyError);
  // Lookup by path ignores case, as font.NAME shows; an unknown sub-property makes it return false
  // here rather than raise.
  EXPECT_FALSE(IsPublishedProp(*edit, "Font.Nothing"));
  EXPECT_TRUE(IsPublishedProp(*edit, "font.NAME"));
}

// Hooking as the forms do it: keep a control's handler under a name, put our own in, call the
// kept one after our check, and put it back later.
TEST(RttiTest, EventsCanBeSavedReplacedAndRestoredByName) {
  TObjectPtr<TTestEdit> edit(new TTestEdit(nullptr));
  std::vector<std::string> calls;
  edit->OnExit = TNotifyEvent([&](TObject*) { calls.push_back("original"); }, edit.get(), "EditExit");
  std::map<std::string, TMethod> kept;
  kept["edName.OnExit"] = GetMethodProp(*edit, "OnExit");
  SetMethodProp(*edit, "OnExit",
                TNotifyEvent(
                    [&](TObject* sender) {
                      calls.push_back("check");
                      TNotifyEvent::FromMethod(kept["edName.OnExit"])(sender);
                    },
                    &kept, "RequiredExit")
                    .Method());
  edit->OnExit(edit.get());
  EXPECT_EQ(calls, (std::vector<std::string>{"check", "original"}));
  // The property reports the installed handler's name, and writing the kept TMethod back restores
  // a handler that compares equal to the original.
  EXPECT_EQ(GetMethodProp(*edit, "OnExit").Name, "RequiredExit");
  SetMethodProp(*edit, "OnExit", kept["edName.OnExit"]);
  EXPECT_EQ(GetMethodProp(*edit, "OnExit"), kept["edName.OnExit"]);
}

// Registers WMLookup for WM_USER + 10 in its class info; the handler logs the LParam and sets
// Result, which is the value the sender gets back.
class TMessageTarget : public TWinControl {
 public:
  explicit TMessageTarget(TComponent* owner) : TWinControl(owner) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TMessageTarget>("TMessageTarget", TWinControl::StaticClass())
                                       .Message(WM_USER + 10, &TMessageTarget::WMLookup)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  void WMLookup(TMessage& message) {
    Received.push_back(message.LParam);
    message.Result = 42;
  }
  std::vector<LPARAM> Received;
};

// Registers no messages of its own, so any handling it gets comes through the ancestor's class
// info.
class TDerivedTarget : public TMessageTarget {
 public:
  explicit TDerivedTarget(TComponent* owner) : TMessageTarget(owner) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info =
        ClassBuilder<TDerivedTarget>("TDerivedTarget", TMessageTarget::StaticClass()).Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
};

// Perform and SendMessage deliver at once and return 42, so 7 and 8 are logged right away. A
// posted message waits in the queue and arrives, as 9, only when ProcessMessages runs. A message
// no class registered returns 0, and posting to a zero handle fails.
TEST(RttiTest, UserMessagesReachTheHandlerTheClassOrAnAncestorRegisters) {
  TObjectPtr<TDerivedTarget> target(new TDerivedTarget(nullptr));
  EXPECT_EQ(target->Perform(WM_USER + 10, 0, 7), 42);
  EXPECT_EQ(SendMessage(target.get(), WM_USER + 10, 0, 8), 42);
  EXPECT_EQ(target->Perform(WM_USER + 11), 0);  // nobody handles it
  EXPECT_TRUE(PostMessage(target->Handle(), WM_USER + 10, 0, 9));
  EXPECT_EQ(target->Received, (std::vector<LPARAM>{7, 8}));
  Application->ProcessMessages();
  EXPECT_EQ(target->Received, (std::vector<LPARAM>{7, 8, 9}));
  EXPECT_FALSE(PostMessage(THandle{0}, WM_USER + 10));
}

TEST(RttiTest, ClassListFindsFrameworkClassesByName) {
  // Registered at start-up, whether or not anything here used them.
  for (const char* name : {"TGraphicControl", "TCustomControl", "TStringList", "TFont", "TForm"}) {
    // Each name must resolve to a TPersistent descendant. Lookup ignores case, GetClass raises for
    // an unknown name, and an abstract class without a factory cannot be created.
    const ClassInfo* info = FindClass(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_TRUE(info->InheritsFrom("TPersistent")) << name;
  }
  EXPECT_EQ(FindClass("tform"), &TForm::StaticClass());
  EXPECT_THROW(GetClass("TNothing"), EClassNotFound);
  EXPECT_THROW(TStrings::StaticClass().Create(nullptr), EClassNotFound);  // abstract: no factory
}

// The watcher does not own the watched component. The FreeNotification link makes Free call
// Notification with opRemove, and clearing Watched there leaves the watcher no pointer to the
// freed component.
TEST(RttiTest, FreeNotificationTellsAboutAComponentGoingAway) {
  class TWatcher : public TComponent {
   public:
    using TComponent::TComponent;
    TComponent* Watched = nullptr;

   protected:
    void Notification(TComponent* component, TOperation operation) override {
      TComponent::Notification(component, operation);
      if (operation == opRemove && component == Watched) Watched = nullptr;
    }
  };
  TObjectPtr<TWatcher> watcher(new TWatcher(nullptr));
  auto* watched = new TComponent(nullptr);
  watcher->Watched = watched;
  watched->FreeNotification(watcher.get());
  watched->Free();
  EXPECT_EQ(watcher->Watched, nullptr);
}

// Height is the negative pixel height of the point size at 96 pixels per inch. For example, 8 × 96
// / 72 is about 10.67, which rounds to 11 and gives -11, while 14 gives 18.67 and -19. Converting
// back must return the same size.
TEST(RttiTest, FontSizeAndHeightConvertAt96PixelsPerInch) {
  TFont font;
  struct Case {
    int Size;
    int Height;
  };
  for (Case c : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{12, -16}, Case{14, -19}}) {
    font.SetSize(c.Size);
    EXPECT_EQ(font.GetHeight(), c.Height) << c.Size;
    font.SetHeight(c.Height);
    EXPECT_EQ(font.GetSize(), c.Size) << c.Height;
  }
}

// The edit sits in a panel on the form, so the font, hint and colour it inherits pass through two
// levels. Setting the edit's own font name turns ParentFont off, so later form changes reach the
// panel but not the edit. Turning ParentFont on again makes the edit take the current inherited
// font.
TEST(RttiTest, ParentFontColourAndShowHintFollowTheParentUntilSetOwnValues) {
  TObjectPtr<TForm> form(CreateObject<TForm>(nullptr));
  auto* panel = new TTestPanel(form.get());
  panel->SetParent(form.get());
  auto* edit = new TTestEdit(form.get());
  edit->SetParent(panel);
  form->GetFont()->SetName("SimSun");
  form->SetShowHint(true);
  form->SetColor(clAqua);
  EXPECT_EQ(edit->GetFont()->GetName(), "SimSun");
  EXPECT_TRUE(edit->GetShowHint());
  EXPECT_EQ(edit->GetColor(), clAqua);
  edit->GetFont()->SetName("Tahoma");
  EXPECT_FALSE(edit->GetParentFont());
  form->GetFont()->SetName("Arial");
  EXPECT_EQ(panel->GetFont()->GetName(), "Arial");
  EXPECT_EQ(edit->GetFont()->GetName(), "Tahoma");
  edit->SetParentFont(true);
  EXPECT_EQ(edit->GetFont()->GetName(), "Arial");
}

TEST(RttiTest, CollectionsCreateAndCopyTheirItems) {
  class TItem : public TCollectionItem {
   public:
    using TCollectionItem::TCollectionItem;
  };
  TCollection a(TCollectionItem::StaticClass(), TCollection::FactoryOf<TItem>());
  a.Add();
  a.Add();
  // Moving item 1 to index 0 renumbers it, and an index past the end of the copy raises
  // std::out_of_range.
  a.Items(1)->SetIndex(0);
  EXPECT_EQ(a.Items(0)->Index(), 0);
  TCollection b(TCollectionItem::StaticClass(), TCollection::FactoryOf<TItem>());
  b.Assign(a);
  EXPECT_EQ(b.Count(), 2);
  b.Delete(0);
  EXPECT_EQ(b.Count(), 1);
  EXPECT_THROW(b.Items(3), std::out_of_range);
}

// Two item classes with a published property each; a number above the item's limit is refused.
class TNumberItem : public TCollectionItem {
 public:
  explicit TNumberItem(TCollection* collection) : TCollectionItem(collection) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TNumberItem>("TNumberItem", TCollectionItem::StaticClass())
                                       .Property("Number", &TNumberItem::GetNumber, &TNumberItem::SetNumber, 0)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  int GetNumber() const { return FNumber; }
  void SetNumber(int number) {
    // A value above Limit raises EPropertyError and leaves FNumber unchanged; Limit is public so
    // that a collection's factory can lower it for each item.
    if (number > Limit) throw EPropertyError("out of range");
    FNumber = number;
  }
  int Limit = 100;

 private:
  int FNumber = 0;
};

class TTextItem : public TCollectionItem {
 public:
  explicit TTextItem(TCollection* collection) : TCollectionItem(collection) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TTextItem>("TTextItem", TCollectionItem::StaticClass())
                                       .Property("Text", &TTextItem::GetText, &TTextItem::SetText, "")
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
  const std::string& GetText() const { return FText; }
  void SetText(const std::string& text) { FText = text; }

 private:
  std::string FText;
};

// The caller owns the returned collection; the tests wrap it in TObjectPtr.
TCollection* NewNumbers() { return new TCollection(TNumberItem::StaticClass(), TCollection::FactoryOf<TNumberItem>()); }

// Assign between collections of different item classes raises EConvertClassError and leaves both
// counts as they were, and copying published properties between items of the two classes raises
// EPropertyError.
TEST(RttiTest, CollectionsOfAnotherItemClassAreNotCopied) {
  TObjectPtr<TCollection> numbers(NewNumbers());
  TObjectPtr<TCollection> texts(new TCollection(TTextItem::StaticClass(), TCollection::FactoryOf<TTextItem>()));
  numbers->Add();
  texts->Add();
  texts->Add();
  EXPECT_THROW(numbers->Assign(*texts), EConvertClassError);
  EXPECT_THROW(texts->Assign(*numbers), EConvertClassError);
  EXPECT_EQ(numbers->Count(), 1);
  EXPECT_EQ(texts->Count(), 2);
  EXPECT_THROW(CopyPublishedProperties(*texts->Items(0), *numbers->Items(0)), EPropertyError);
}

// The destination's factory sets Limit to 0, so copying the source item's Number of 1 raises
// inside Assign. The collection must still report the next Add through OnUpdate exactly once, so
// the failed copy must not leave updates held back.
TEST(RttiTest, ACollectionWhoseCopyFailsStillReportsLaterChanges) {
  TObjectPtr<TCollection> source(NewNumbers());
  static_cast<TNumberItem*>(source->Add())->SetNumber(1);
  TObjectPtr<TCollection> dest(new TCollection(TNumberItem::StaticClass(), [](TCollection* collection) {
    auto* item = new TNumberItem(collection);
    item->Limit = 0;
    return item;
  }));
  int updates = 0;
  dest->OnUpdate = TEvent<TCollection*, TCollectionItem*>([&](TCollection*, TCollectionItem*) { ++updates; });
  EXPECT_THROW(dest->Assign(*source), EPropertyError);
  updates = 0;
  dest->Add();
  EXPECT_EQ(updates, 1);
}

}  // namespace
