/*
 * Exercises the component core: owner lists, naming rules, the run-time type information that
 * reads and writes properties by name, and what freeing does when OnDestroy throws. Each fixture
 * test creates its components under FRoot, an owner held by TObjectPtr, so whatever a test leaves
 * behind is freed with the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "TComponent.h"
#include "TForm.h"
#include "TypInfo.h"

namespace {

class ComponentTest : public ::testing::Test {
 protected:
  TObjectPtr<TComponent> FRoot{new TComponent(nullptr)};
};

TEST_F(ComponentTest, OwnerKeepsComponentsInOrderAndFreesThem) {
  auto* a = new TComponent(FRoot.get());
  auto* b = new TComponent(FRoot.get());
  a->SetName("First");
  b->SetName("Second");
  ASSERT_EQ(FRoot->ComponentCount(), 2);
  EXPECT_EQ(FRoot->Components(0), a);
  EXPECT_EQ(FRoot->Components(1), b);
  // FindComponent ignores case, so "second" finds the component named "Second".
  EXPECT_EQ(FRoot->FindComponent("second"), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  // Freeing a component takes it out of its owner's list and moves later entries down, so b goes
  // from index 1 to index 0.
  a->Free();
  EXPECT_EQ(FRoot->ComponentCount(), 1);
  EXPECT_EQ(FRoot->Components(0), b);
}

TEST_F(ComponentTest, NamesMustBeIdentifiersAndUniqueUnderOneOwner) {
  auto* a = new TComponent(FRoot.get());
  auto* b = new TComponent(FRoot.get());
  a->SetName("btnOk");
  // Uniqueness ignores case, so "BTNOK" clashes with "btnOk"; "1abc" fails for its leading digit
  // and "a.b" for its dot.
  EXPECT_THROW(b->SetName("BTNOK"), EComponentError);
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a.b"), EComponentError);
  b->SetName("btnCancel");
  EXPECT_EQ(b->GetName(), "btnCancel");
}

TEST_F(ComponentTest, RttiKnowsClassChainAndProperties) {
  TForm* form = CreateObject<TForm>(FRoot.get());
  EXPECT_EQ(form->ClassName(), "TForm");
  EXPECT_TRUE(form->InheritsFrom("TWinControl"));
  EXPECT_TRUE(form->InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(form->InheritsFrom("TStrings"));
  SetPropValue(*form, "Font.Name", Variant("Tahoma"));
  SetPropText(*form, "Color", "clRed");
  // Set text is written with a space after the comma but reads back without it, as the BorderIcons
  // check shows.
  SetPropText(*form, "BorderIcons", "[biSystemMenu, biMaximize]");
  EXPECT_EQ(form->GetFont()->GetName(), "Tahoma");
  EXPECT_EQ(GetPropText(*form, "Color"), "clRed");
  EXPECT_EQ(GetPropValue(*form, "BorderIcons").ToString(), "[biSystemMenu,biMaximize]");
  EXPECT_THROW(SetPropText(*form, "Nope", "1"), EPropertyError);
}

TEST(FreeTest, AFormWhoseOnDestroyFailsIsFreedAllTheSame) {
  struct Case {
    const char* Name;
    std::function<void(TForm*, TComponent*& owner)> Release;
    bool Raises;
  };
  // Free lets the OnDestroy exception reach the caller, while a TObjectPtr going out of scope or
  // the owner's Free does not; in all three cases the weak reference must end up empty.
  const Case cases[] = {
      {"Free", [](TForm* form, TComponent*&) { form->Free(); }, true},
      {"a holder", [](TForm* form, TComponent*&) { TObjectPtr<TForm> held(form); }, false},
      {"its owner", [](TForm*, TComponent*& owner) { std::exchange(owner, nullptr)->Free(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TComponent* owner = new TComponent(nullptr);
    TForm* form = CreateObject<TForm>(owner);
    const TWeakRef<TForm> formRef(form);
    form->OnDestroy = TNotifyEvent([](TObject*) { throw std::runtime_error("OnDestroy failed"); });
    if (c.Raises)
      EXPECT_THROW(c.Release(form, owner), std::runtime_error);
    else
      EXPECT_NO_THROW(c.Release(form, owner));
    EXPECT_FALSE(formRef);
    // The owner case has already freed the owner and nulled it through std::exchange, so only the
    // other cases free it here.
    if (owner) owner->Free();
  }
}

}  // namespace
