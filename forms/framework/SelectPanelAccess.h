#pragma once
// What the condition form reads and sets on a selection panel: its mode, its inner edits and
// list, its edit mask and date settings, and its rows in the list encoding of the request.

#include <functional>
#include <string>

#include "Variant.h"

class TComponent;
class TControl;
class TWinControl;

namespace SelectPanelAccess {
bool IsSelectPanel(const TComponent* component);
// The panel the control belongs to (the control itself when it is one); nullptr when none.
TWinControl* OwningPanel(TControl* control);
// Range editor active: style sp_Range, or sp_UserChoice with UserChoice set.
bool IsRange(const TComponent& panel);
TWinControl* BeginEdit(const TComponent& panel);
TWinControl* EndEdit(const TComponent& panel);
TWinControl* ListView(const TComponent& panel);
std::string EditMask(const TComponent& panel);
void SetEditMask(TComponent& panel, const std::string& mask);
// Marks the panel's range as dates of the display type, with the separator.
void SetDateType(TComponent& panel, int displayType, const std::string& separator);
int RowCount(const TComponent& panel);
// [#5, row, row, ...]: each row its caption followed by its sub-items.
Variant ListEncoding(const TComponent& panel);
// The same, each caption passed through `map` first.
Variant ListEncoding(const TComponent& panel, const std::function<std::string(const std::string&)>& mapCaption);
}  // namespace SelectPanelAccess
