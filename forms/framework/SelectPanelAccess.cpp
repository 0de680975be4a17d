/*
 * Lets code that holds only a TComponent query and configure a TSelectPanel. Each function first
 * checks the component's type with dynamic_cast and, for anything that is not a panel, does
 * nothing or returns nullptr, an empty string, 0 or false.
 */
#include "SelectPanelAccess.h"

#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TListItem.h"
#include "TListItems.h"
#include "TSelectPanel.h"

namespace SelectPanelAccess {
namespace {
const TSelectPanel* AsPanel(const TComponent& panel) { return dynamic_cast<const TSelectPanel*>(&panel); }

// Numbers 1 to 5 map in order to the five listed date types; any other number, zero and negatives
// included, gives dt_NoneCare.
TDateType DateTypeOf(int displayType) {
  switch (displayType) {
    case 1:
      return dt_YYYYMMDD;
    case 2:
      return dt_MMDDYYYY;
    case 3:
      return dt_DDMMYYYY;
    case 4:
      return dt_YYMMDD;
    case 5:
      return dt_YYYMMDD;
    default:
      return dt_NoneCare;
  }
}
}  // namespace

bool IsSelectPanel(const TComponent* component) { return dynamic_cast<const TSelectPanel*>(component) != nullptr; }

// Starts at the control itself, so a panel passed in is returned as is; otherwise gives the
// nearest enclosing panel, or nullptr.
TWinControl* OwningPanel(TControl* control) {
  for (TControl* c = control; c; c = c->GetParent())
    if (auto* panel = dynamic_cast<TSelectPanel*>(c)) return panel;
  return nullptr;
}

bool IsRange(const TComponent& panel) {
  const TSelectPanel* p = AsPanel(panel);
  return p && (p->GetStyle() == sp_Range || (p->GetStyle() == sp_UserChoice && p->GetUserChoice()));
}

TWinControl* BeginEdit(const TComponent& panel) { return AsPanel(panel) ? AsPanel(panel)->BeginEdit() : nullptr; }

TWinControl* EndEdit(const TComponent& panel) { return AsPanel(panel) ? AsPanel(panel)->EndEdit() : nullptr; }

TWinControl* ListView(const TComponent& panel) { return AsPanel(panel) ? AsPanel(panel)->ListView() : nullptr; }

std::string EditMask(const TComponent& panel) { return AsPanel(panel) ? AsPanel(panel)->GetEditMask() : std::string(); }

void SetEditMask(TComponent& panel, const std::string& mask) {
  if (auto* p = dynamic_cast<TSelectPanel*>(&panel)) p->SetEditMask(mask);
}

// An unknown displayType still makes the panel a date panel, with dt_NoneCare as its format.
void SetDateType(TComponent& panel, int displayType, const std::string& separator) {
  auto* p = dynamic_cast<TSelectPanel*>(&panel);
  if (!p) return;
  p->SetValueType(vt_Date);
  p->SetDateSign(separator);
  p->SetDateType(DateTypeOf(displayType));
}

int RowCount(const TComponent& panel) { return AsPanel(panel) ? AsPanel(panel)->GetItems()->Count() : 0; }

Variant ListEncoding(const TComponent& panel) {
  return ListEncoding(panel, [](const std::string& caption) { return caption; });
}

// The result has rows + 1 elements: element 0 is a fixed one-character marker and element r + 1 is
// row r, holding the mapped caption and then each sub-item. Two rows with one sub-item each give 3
// outer elements of 2 each; a non-panel gives only the marker.
Variant ListEncoding(const TComponent& panel, const std::function<std::string(const std::string&)>& mapCaption) {
  const TSelectPanel* p = AsPanel(panel);
  const int rows = p ? p->GetItems()->Count() : 0;
  Variant encoding = Variant::Array(0, rows);
  encoding[0] = Variant(std::string(1, '\x05'));
  for (int r = 0; r < rows; ++r) {
    const TListItem* item = p->GetItems()->Item(r);
    const TStrings* subItems = item->SubItems();
    Variant row = Variant::Array(0, subItems->Count());
    row[0] = Variant(mapCaption(item->GetCaption()));
    for (int c = 0; c < subItems->Count(); ++c) row[c + 1] = Variant(subItems->Get(c));
    encoding[r + 1] = std::move(row);
  }
  return encoding;
}
}  // namespace SelectPanelAccess
