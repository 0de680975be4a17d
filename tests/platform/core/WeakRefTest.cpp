/*
 * Tests that a TWeakRef turns false once its component is destroyed, whether freed directly, freed
 * with its owner, left in scope, or referenced inside its own destructor. TSlotComponent puts
 * every instance in one static buffer, so the next one made reuses the address of the last. The
 * reference must still fail after that reuse, which shows it does not go by address alone.
 */
#include <gtest/gtest.h>

#include <new>

#include "TComponent.h"
#include "TWeakRef.h"

namespace {

// A component that always takes the same piece of memory, so the next one made has the address of
// the one freed before.
class TSlotComponent : public TComponent {
 public:
  using TComponent::TComponent;
  static void* operator new(size_t size);
  // Only marks the slot free; the memory belongs to the static Slot and is never released.
  static void operator delete(void*) noexcept { Taken = false; }

 private:
  static inline bool Taken = false;
};

alignas(std::max_align_t) unsigned char Slot[512];
static_assert(sizeof(TSlotComponent) <= sizeof(Slot));

void* TSlotComponent::operator new(size_t size) {
  // A second live instance, or a larger derived type, gets bad_alloc instead of sharing the slot.
  if (size > sizeof(Slot) || Taken) throw std::bad_alloc();
  Taken = true;
  return Slot;
}

// Asks for a weak reference to itself while it is being destroyed.
class TLateAsker : public TComponent {
 public:
  TLateAsker(TComponent* owner, bool& aliveSeen) : TComponent(owner), FAliveSeen(aliveSeen) {}
  // Records whether a weak reference made during destruction reports the object as alive; the test
  // expects it not to.
  ~TLateAsker() override { FAliveSeen = static_cast<bool>(TWeakRef<TLateAsker>(this)); }

 private:
  bool& FAliveSeen;
};

TEST(WeakRefTest, AReferenceEndsWhenTheObjectGoesHoweverItGoes) {
  auto* freed = new TComponent(nullptr);
  auto* owned = new TComponent(freed);
  const TWeakRef<TComponent> freedRef(freed), ownedRef(owned);
  EXPECT_EQ(freedRef.Get(), freed);
  // Freeing the owner also destroys the owned component, so both references end.
  freed->Free();
  EXPECT_FALSE(freedRef);
  EXPECT_FALSE(ownedRef);

  TWeakRef<TComponent> onStack;
  {
    TComponent local(nullptr);
    // The stack object is destroyed at the closing brace, and the reference must notice that too.
    onStack = &local;
    EXPECT_TRUE(onStack);
  }
  EXPECT_FALSE(onStack);

  bool aliveSeen = true;
  (new TLateAsker(nullptr, aliveSeen))->Free();
  EXPECT_FALSE(aliveSeen);
  EXPECT_FALSE(TWeakRef<TComponent>(nullptr));
}

TEST(WeakRefTest, AnObjectMadeAtTheAddressOfOneThatWentIsAnotherObject) {
  auto* first = new TSlotComponent(nullptr);
  const TWeakRef<TComponent> firstRef(first);
  first->Free();
  auto* second = new TSlotComponent(nullptr);
  // Proves the address really was reused before checking that the old reference stays dead.
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(TWeakRef<TComponent>(second).Get(), second);
  second->Free();
}

}  // namespace
