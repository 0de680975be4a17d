#include "TIconOptions.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TIconOptions::StaticClass();
}  // namespace

// The names follow the order of TIconArrangement, so iaTop is 0 and iaLeft is 1; a new enumerator
// needs its name added here in the same place.
const EnumInfo& IconArrangementEnum() {
  static const EnumInfo info("TIconArrangement", {"iaTop", "iaLeft"});
  return info;
}

// The defaults given here must match the field initialisers in the header.
const ClassInfo& TIconOptions::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TIconOptions>("TIconOptions", TPersistent::StaticClass())
          .Enum("Arrangement", &TIconOptions::GetArrangement, &TIconOptions::SetArrangement, IconArrangementEnum(), iaTop)
          .Property("AutoArrange", &TIconOptions::GetAutoArrange, &TIconOptions::SetAutoArrange, false)
          .Property("WrapText", &TIconOptions::GetWrapText, &TIconOptions::SetWrapText, true)
          .Build();
  return info;
}

void TIconOptions::Assign(const TPersistent& source) {
  // Only another TIconOptions is copied field by field; any other source is passed on to
  // TPersistent::Assign.
  const auto* other = dynamic_cast<const TIconOptions*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FArrangement = other->FArrangement;
  FAutoArrange = other->FAutoArrange;
  FWrapText = other->FWrapText;
}
