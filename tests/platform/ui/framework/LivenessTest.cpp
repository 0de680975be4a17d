#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Automation.h"
#include "TApplication.h"
#include "TestControls.h"

namespace {

// An edit that always lives in the same piece of memory: the next one made takes the address of
// the one freed before, as a busy allocator may hand it out again. It records what reaches it.
class TSlotEdit : public TTestEdit {
 public:
  using TTestEdit::TTestEdit;

  static void* operator new(size_t size);
  static void operator delete(void*) noexcept { Taken = false; }

  std::vector<std::string> Received;

 protected:
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    Received.push_back("MouseUp");
    TTestEdit::MouseUp(button, shift, x, y);
  }
  void KeyDown(uint16_t& key, TShiftState shift) override {
    Received.push_back("KeyDown");
    TTestEdit::KeyDown(key, shift);
  }
  void KeyPress(char32_t& key) override {
    Received.push_back("KeyPress");
    TTestEdit::KeyPress(key);
  }
  void KeyUp(uint16_t& key, TShiftState shift) override {
    Received.push_back("KeyUp");
    TTestEdit::KeyUp(key, shift);
  }
  void DoEnter() override {
    Received.push_back("Enter");
    TTestEdit::DoEnter();
  }

 private:
  static inline bool Taken = false;
};

alignas(std::max_align_t) unsigned char Slot[2048];
static_assert(sizeof(TSlotEdit) <= sizeof(Slot));

void* TSlotEdit::operator new(size_t size) {
  if (size > sizeof(Slot) || Taken) throw std::bad_alloc();
  Taken = true;
  return Slot;
}

// A shown form with an edit that has the focus and the edit in the slot. A handler frees the
// slot's edit and makes another of the same class before the framework gets control back; the
// framework must then take the original as gone and leave the new one alone.
struct Scene {
  Scene() {
    Form->SetName("frmLive");
    First->SetParent(Form);
    Original->SetParent(Form);
    Original->SetBounds(0, 30, 120, 21);
    Form->Show();
  }
  ~Scene() {
    Form->Free();
    Application->ProcessMessages();
  }

  // Frees the original and puts a new edit in its place (and in its memory).
  void Replace() {
    const void* address = Original;
    Original->Free();
    Successor = new TSlotEdit(Form);
    Successor->SetParent(Form);
    Successor->SetBounds(0, 30, 120, 21);
    SameAddress = static_cast<const void*>(Successor) == address;
  }

  TForm* Form = CreateObject<TForm>(Application);
  TTestEdit* First = new TTestEdit(Form);
  TSlotEdit* Original = new TSlotEdit(Form);
  TSlotEdit* Successor = nullptr;
  bool SameAddress = false;
  Automation Ui;
};

TEST(LivenessTest, AControlReplacedAtItsAddressByAHandlerIsTakenAsGone) {
  struct Case {
    const char* Name;
    // Makes a handler replace the original and then does what runs that handler.
    std::function<void(Scene&)> Run;
  };
  const Case cases[] = {
      {"a press of the mouse",
       [](Scene& s) {
         s.Original->OnMouseDown = TMouseEvent([&s](TObject*, TMouseButton, TShiftState, int, int) { s.Replace(); });
         ClickControl(s.Original, {5, 5});
       }},
      {"a key down",
       [](Scene& s) {
         s.Original->SetFocus();
         s.Original->OnKeyDown = TKeyEvent([&s](TObject*, uint16_t&, TShiftState) { s.Replace(); });
         s.Ui.PressKey('A');
       }},
      {"the form's key preview",
       [](Scene& s) {
         s.Form->SetKeyPreview(true);
         s.Form->OnKeyDown = TKeyEvent([&s](TObject*, uint16_t&, TShiftState) { s.Replace(); });
         s.Original->Perform(WM_KEYDOWN, 'A');
         s.Form->OnKeyDown = nullptr;
       }},
      {"leaving the focused control",
       [](Scene& s) {
         s.First->OnExit = TNotifyEvent([&s](TObject*) { s.Replace(); });
         s.Original->SetFocus();
         s.First->OnExit = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Scene scene;
    c.Run(scene);
    ASSERT_TRUE(scene.SameAddress) << "the new control did not take the old one's address";
    EXPECT_EQ(scene.Successor->Received, std::vector<std::string>{});
    EXPECT_NE(scene.Ui.FocusedControl(), scene.Successor);
  }
}

}  // namespace
