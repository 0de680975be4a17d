#pragma once
// Value and event types shared by the standard controls: owner drawing of list items and tabs,
// check states, list selection events.

#include <cstdint>
#include <string>
#include <string_view>

#include "ControlEvents.h"
#include "UiTypes.h"

class TWinControl;
class TCustomControl;

enum TOwnerDrawStateFlag : uint8_t { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odComboBoxEdit };
using TOwnerDrawState = uint32_t;  // set of TOwnerDrawStateFlag

// Owner drawing of item `index` of a list or combo box in `rect`.
using TDrawItemEvent = TEvent<TWinControl*, int, const TRect&, TOwnerDrawState>;
// The height of item `index` (variable owner drawing).
using TMeasureItemEvent = TEvent<TWinControl*, int, int&>;
// Owner drawing of tab `tabIndex` in `rect`; `active` for the selected tab.
using TDrawTabEvent = TEvent<TWinControl*, int, const TRect&, bool>;
// A change that a handler may refuse by clearing the flag (tabs, list items, grid cells).
using TChangingEvent = TEvent<TObject*, bool&>;

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
// The state a click gives a check box: unchecked → grayed (when allowed) or checked → unchecked;
// grayed → checked.
constexpr TCheckBoxState NextCheckBoxState(TCheckBoxState state, bool allowGrayed) {
  if (state == cbUnchecked) return allowGrayed ? cbGrayed : cbChecked;
  return state == cbChecked ? cbUnchecked : cbChecked;
}

class EnumInfo;
const EnumInfo& CheckBoxStateEnum();
const EnumInfo& TextAlignmentEnum();  // TAlignment: taLeftJustify, taRightJustify, taCenter
const EnumInfo& LeftRightEnum();      // TLeftRight: taLeftJustify, taRightJustify

// The accelerator character of a caption: the character after a single "&" ("&&" is a literal
// ampersand), compared without regard to letter case. Captions answer CM_DIALOGCHAR with it.
bool IsAccel(char32_t key, std::string_view caption);
// The caption as shown: "&" markers removed, "&&" shown as one "&".
std::string StripAccel(std::string_view caption);
