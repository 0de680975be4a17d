#include "ControlFixture.h"
#include "TPanel.h"
#include "TSplitter.h"

namespace {

// A panel aligned left, the splitter right of it and a panel filling the rest, as the condition
// forms lay out their scheme list.
class SplitterTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    FLeft = Add<TPanel>("pnlLeft");
    FLeft->SetAlign(alLeft);
    FLeft->SetWidth(130);
    FSplitter = Add<TSplitter>("Splitter1");
    FSplitter->SetLeft(130);
    FSplitter->SetWidth(3);
    FSplitter->SetAlign(alLeft);
    FRest = Add<TPanel>("pnlRest");
    FRest->SetAlign(alClient);
    FForm->Show();
  }

  // The left button pressed at x on the splitter, moved to each point of `moves` (in the
  // splitter's coordinates at the time of the move) and released.
  void Drag(int x, const std::vector<int>& moves, TMouseButton button = mbLeft) {
    const bool left = button == mbLeft;
    FSplitter->Perform(left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, SetOf(left ? ssLeft : ssRight), MouseLParam(x, 10));
    for (int to : moves) FSplitter->Perform(WM_MOUSEMOVE, SetOf(left ? ssLeft : ssRight), MouseLParam(to, 10));
    FSplitter->Perform(left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MouseLParam(moves.empty() ? x : moves.back(), 10));
  }

  TPanel* FLeft = nullptr;
  TSplitter* FSplitter = nullptr;
  TPanel* FRest = nullptr;
};

// Dragging moves the splitter with the mouse: the panel before it grows or shrinks by the distance
// from the point pressed, never below MinSize, and the rest of the form follows.
TEST_F(SplitterTest, DraggingResizesTheNeighbourBeforeIt) {
  struct Case {
    const char* Name;
    std::vector<int> Moves;
    TMouseButton Button;
    int Width;
  };
  const std::vector<Case> cases = {
      {"right in two steps", {21, 11}, mbLeft, 160},  // +20, then +10 from the moved splitter
      {"left", {-39}, mbLeft, 90},
      {"not below MinSize", {-200}, mbLeft, 30},
      {"right button", {41}, mbRight, 130},
      {"no move", {}, mbLeft, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FLeft->SetWidth(130);
    Drag(1, c.Moves, c.Button);
    EXPECT_EQ(FLeft->GetWidth(), c.Width);
    EXPECT_EQ(FSplitter->GetLeft(), c.Width);
    EXPECT_EQ(FRest->GetLeft(), c.Width + 3);
  }
  // A move after the button came up drags nothing.
  FSplitter->Perform(WM_MOUSEMOVE, 0, MouseLParam(40, 10));
  EXPECT_EQ(FLeft->GetWidth(), 130);
}

TEST_F(SplitterTest, OnCanResizeChangesOrRefusesTheDrag) {
  int offered = 0;
  bool accept = true;
  FSplitter->OnCanResize = TEvent<TObject*, int&, bool&>([&](TObject*, int& size, bool& ok) {
    offered = size;
    size = std::min(size, 160);
    ok = accept;
  });
  FSplitter->OnMoved = Logger("Moved");
  Drag(1, {51});
  EXPECT_EQ(offered, 180);
  EXPECT_EQ(FLeft->GetWidth(), 160);
  accept = false;
  Drag(1, {-19});
  EXPECT_EQ(FLeft->GetWidth(), 160);
  EXPECT_EQ(TakeLog(), (Log{"Moved Splitter1"}));
}

}  // namespace
