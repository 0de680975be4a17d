// Saving a scheme from the option layer: the save dialog names it and gives its date conditions
// their rules, then the generic form stores it and lists the schemes again.

#include "TfrmBaseOpt.h"
#include "TfrmGeneCondition.h"

namespace {
// Date fields at the end of DateFields that belong to the option pages and the print date.
constexpr int TrailingDateFields = 4;
}  // namespace

void TfrmBaseOpt::btnInsertClick(TObject* sender) {
  TfrmBaseGene::btnInsertClick(sender);
  if (ValidationFailed) return;
  const Variant result = TfrmGeneCondition::Execute(*this, DateFields, TrailingDateFields);
  const std::string name = VarToStr(result[0]);
  if (name.empty()) return;
  StoreScheme(name, result[2].ToBool(), result[3].ToBool());
}
