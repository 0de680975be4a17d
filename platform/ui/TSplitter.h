#pragma once
// A bar between two aligned controls that the user drags to resize the control before it (the
// neighbour on the side it is aligned to). MoveBy is the drag: the neighbour grows or shrinks by
// the distance, never below MinSize; OnCanResize may change or refuse the new size, OnMoved
// follows a move. Dragging it with the left button (press, moves, release) moves it the same way.

#include <optional>

#include "TGraphicControl.h"

enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };

class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetMinSize() const { return FMinSize; }
  void SetMinSize(int size) { FMinSize = size < 1 ? 1 : size; }
  bool GetBeveled() const { return FBeveled; }
  void SetBeveled(bool value) { FBeveled = value; }
  bool GetAutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool value) { FAutoSnap = value; }
  TResizeStyle GetResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle style) { FResizeStyle = style; }

  // The control the splitter resizes; nullptr when none touches it.
  TControl* ResizeControl() const;
  // Drags the splitter by `delta` pixels (right or down positive).
  void MoveBy(int delta);

  TEvent<TObject*, int&, bool&> OnCanResize;
  TNotifyEvent OnMoved;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  // Where the left button went down on the splitter, while it is dragged.
  std::optional<TPoint> FDragFrom;
  int FMinSize = 30;
  bool FBeveled = false;
  bool FAutoSnap = true;
  TResizeStyle FResizeStyle = rsPattern;
};

const EnumInfo& ResizeStyleEnum();
