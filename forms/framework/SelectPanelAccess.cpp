#include "SelectPanelAccess.h"

#include "TListItem.h"
#include "TListItems.h"
#include "TListView.h"
#include "TWinControl.h"
#include "TypInfo.h"

namespace SelectPanelAccess {
namespace {
constexpr const char* PanelClassName = "TSelectPanel";

TWinControl* Part(const TComponent& panel, const char* name) {
  if (!IsPublishedProp(panel, name)) return nullptr;
  return dynamic_cast<TWinControl*>(GetObjectProp(panel, name));
}

const char* DateTypeName(int displayType) {
  switch (displayType) {
    case 1:
      return "dt_YYYYMMDD";
    case 2:
      return "dt_MMDDYYYY";
    case 3:
      return "dt_DDMMYYYY";
    case 4:
      return "dt_YYMMDD";
    case 5:
      return "dt_YYYMMDD";
    default:
      return "dt_NoneCare";
  }
}
}  // namespace

bool IsSelectPanel(const TComponent* component) { return component && component->InheritsFrom(PanelClassName); }

TWinControl* OwningPanel(TControl* control) {
  for (TControl* c = control; c; c = c->GetParent())
    if (IsSelectPanel(c)) return static_cast<TWinControl*>(c);
  return nullptr;
}

bool IsRange(const TComponent& panel) {
  const std::string style = GetPropText(panel, "Style");
  return style == "sp_Range" || (style == "sp_UserChoice" && GetOrdProp(panel, "UserChoice") != 0);
}

TWinControl* BeginEdit(const TComponent& panel) { return Part(panel, "BeginEdit"); }

TWinControl* EndEdit(const TComponent& panel) { return Part(panel, "EndEdit"); }

TWinControl* ListView(const TComponent& panel) { return Part(panel, "ListView"); }

std::string EditMask(const TComponent& panel) { return GetStrProp(panel, "EditMask"); }

void SetEditMask(TComponent& panel, const std::string& mask) { SetStrProp(panel, "EditMask", mask); }

void SetDateType(TComponent& panel, int displayType, const std::string& separator) {
  SetPropText(panel, "ValueType", "vt_Date");
  SetStrProp(panel, "DateSign", separator);
  SetPropText(panel, "DateType", DateTypeName(displayType));
}

int RowCount(const TComponent& panel) {
  auto* list = dynamic_cast<TListView*>(ListView(panel));
  return list ? list->GetItems()->Count() : 0;
}

Variant ListEncoding(const TComponent& panel) {
  return ListEncoding(panel, [](const std::string& caption) { return caption; });
}

Variant ListEncoding(const TComponent& panel, const std::function<std::string(const std::string&)>& mapCaption) {
  auto* list = dynamic_cast<TListView*>(ListView(panel));
  const int rows = list ? list->GetItems()->Count() : 0;
  Variant encoding = Variant::Array(0, rows);
  encoding[0] = Variant(std::string(1, '\x05'));
  for (int r = 0; r < rows; ++r) {
    const TListItem* item = list->GetItems()->Item(r);
    const TStrings* subItems = item->SubItems();
    Variant row = Variant::Array(0, subItems->Count());
    row[0] = Variant(mapCaption(item->GetCaption()));
    for (int c = 0; c < subItems->Count(); ++c) row[c + 1] = Variant(subItems->Get(c));
    encoding[r + 1] = std::move(row);
  }
  return encoding;
}
}  // namespace SelectPanelAccess
