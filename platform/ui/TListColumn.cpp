/*
 * Registers TListColumn's published properties with the class system and implements the four
 * setters that notify through Changed(). The registered defaults (left alignment, no auto-size,
 * image index -1, width 50, min and max width 0) match the field initializers in the header.
 */
#include "TListColumn.h"

#include "ClassBuilder.h"
#include "ControlTypes.h"

namespace {
// Forces StaticClass to run during static initialization, before any code asks for the class.
[[maybe_unused]] const ClassInfo& Registered = TListColumn::StaticClass();
}  // namespace

const ClassInfo& TListColumn::StaticClass() {
  // The function-local static builds the class info once, on the first call.
  static const ClassInfo& info =
      ClassBuilder<TListColumn>("TListColumn", TCollectionItem::StaticClass())
          .Enum("Alignment", &TListColumn::GetAlignment, &TListColumn::SetAlignment, TextAlignmentEnum(), taLeftJustify)
          .Property("AutoSize", &TListColumn::GetAutoSize, &TListColumn::SetAutoSize, false)
          .Property("Caption", &TListColumn::GetCaption, &TListColumn::SetCaption, "")
          .Property("ImageIndex", &TListColumn::GetImageIndex, &TListColumn::SetImageIndex, -1)
          .Property("MaxWidth", &TListColumn::GetMaxWidth, &TListColumn::SetMaxWidth, 0)
          .Property("MinWidth", &TListColumn::GetMinWidth, &TListColumn::SetMinWidth, 0)
          .Property("Width", &TListColumn::GetWidth, &TListColumn::SetWidth, 50)
          .Build();
  return info;
}

// Each of these four setters stores the value and then calls Changed(), even when the new value
// equals the old one.
void TListColumn::SetCaption(const std::string& caption) {
  FCaption = caption;
  Changed();
}

void TListColumn::SetWidth(int width) {
  FWidth = width;
  Changed();
}

void TListColumn::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Changed();
}

void TListColumn::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  Changed();
}
