/*
 * Draws a radio button's caption itself and keeps the buttons of one parent exclusive. SetChecked
 * is the single path for checking: it records the state, makes the button a tab stop only while
 * checked, repaints, and on checking unchecks the sibling TKwRadioButtons and fires the base
 * Click. Click, accelerator keys and changes of Enabled, text and font all lead to a repaint or to
 * SetChecked. Redraw paints the caption onto FSurface at an offset that CaptionOffset picks from a
 * table of font-size ranges.
 */
#include "TKwRadioButton.h"

#include <algorithm>

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKwRadioButton::StaticClass();

struct OffsetRange {
  int From, To, Offset;
};

// Where the system's radio button leaves room for the caption, by font size in points.
constexpr OffsetRange CaptionOffsets[] = {{1, 8, 17},   {9, 15, 19},  {16, 17, 20}, {18, 23, 21},
                                          {24, 29, 23}, {30, 35, 25}, {36, 41, 27}, {42, 43, 29},
                                          {44, 60, 31}, {61, 80, 39}};
// Used for any size in no range, such as 0, a negative size or more than 80 points.
constexpr int OtherSizeOffset = 44;

}  // namespace

// A new button starts 113 by 17 pixels at the parent's origin.
TKwRadioButton::TKwRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

const ClassInfo& TKwRadioButton::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TKwRadioButton>("TKwRadioButton", TButtonControl::StaticClass())
          .Enum("Alignment", &TKwRadioButton::GetAlignment, &TKwRadioButton::SetAlignment, LeftRightEnum(),
                taRightJustify)
          .Property("Caption", &TKwRadioButton::GetCaption, &TKwRadioButton::SetCaption, "")
          .Property("Checked", &TKwRadioButton::GetChecked, &TKwRadioButton::SetChecked, false)
          .Property("TabStop", &TKwRadioButton::GetTabStop, &TKwRadioButton::SetTabStop, false)
          .Build();
  return info;
}

// The first range holding the size wins: 10 points falls in 9..15 and gives 19, 8 points gives 17,
// and 90 points matches nothing and gives 44.
int TKwRadioButton::CaptionOffset(int points) {
  for (const OffsetRange& range : CaptionOffsets)
    if (points >= range.From && points <= range.To) return range.Offset;
  return OtherSizeOffset;
}

void TKwRadioButton::SetChecked(bool checked) {
  // Returning on no change ends the sibling walk below: a sibling that is already unchecked
  // returns here at once.
  if (checked == FChecked) return;
  FChecked = checked;
  SetTabStop(checked);
  Invalidate();
  // Unchecking stops here, so it neither touches the siblings nor fires a click.
  if (!checked) return;
  if (TWinControl* parent = GetParent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TKwRadioButton*>(parent->Controls(i));
      // Siblings are unchecked through SetChecked(false), which returns before it would walk the
      // siblings again.
      if (sibling && sibling != this) sibling->SetChecked(false);
    }
  }
  // The base class's Click is named because Click here only checks the button; it runs after the
  // siblings are cleared, so OnClick sees this button as the only one checked.
  if (!GetClicksDisabled()) TButtonControl::Click();
}

void TKwRadioButton::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TKwRadioButton::Click() { SetChecked(true); }

void TKwRadioButton::DefaultHandler(TMessage& message) {
  // A dialog character that matches the caption's accelerator focuses the button and marks the
  // message handled with a result of 1; a button that cannot take the focus leaves the message to
  // the default handling.
  if (message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<char32_t>(message.WParam), GetCaption()) && CanFocus()) {
    SetFocus();
    message.Result = 1;
    return;
  }
  TButtonControl::DefaultHandler(message);
}

void TKwRadioButton::EnabledChanged() {
  TButtonControl::EnabledChanged();
  Invalidate();
}

void TKwRadioButton::TextChanged() {
  TButtonControl::TextChanged();
  Invalidate();
}

void TKwRadioButton::FontChanged() {
  TButtonControl::FontChanged();
  Invalidate();
}

// The area from 4 pixels left of the caption edge to 4 pixels beyond the client area is filled
// with Color, then the caption is drawn on one line, centred vertically.
void TKwRadioButton::Redraw() {
  // With a 10-point font and a client area starting at 0, the edge is 19 and the fill starts at
  // 15; a client height of 17 and a text height of 13 put the text at top 2.
  PrepareSurface(FSurface);
  TCanvas* canvas = FSurface.Canvas();
  const TRect client = GetClientRect();
  const int edge = client.Left + CaptionOffset(GetFont()->GetSize());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(GetColor());
  canvas->FillRect(Rect(edge - 4, client.Top - 4, client.Right + 4, client.Bottom + 4));
  const std::string shown = StripAccel(GetCaption());
  const int top = client.Top + (client.Height() - canvas->TextHeight(shown)) / 2;
  // A clear brush lets the text go onto the colour just filled without a box of its own, and the
  // brush is made solid again afterwards for later painting.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(edge, top, shown);
  canvas->Brush()->SetStyle(bsSolid);
}
