#include "TfrmZelr07.h"

#include "ClassBuilder.h"

namespace {
// The library's report form: the class the controller creates.
[[maybe_unused]] const bool Registered = [] {
  frmBaseGeneClass = &TfrmZelr07::StaticClass();
  return true;
}();
}  // namespace

const ClassInfo& TfrmZelr07::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TfrmZelr07>("TfrmZelr07", TfrmBaseGene::StaticClass())
                                     .Method("FormCreate", &TfrmZelr07::FormCreate)
                                     .Build();
  return info;
}

TfrmZelr07::TfrmZelr07(TComponent* owner) : TfrmBaseGene(owner) {}

void TfrmZelr07::FormCreate(TObject* sender) {
  TfrmBaseGene::FormCreate(sender);
  VersionText = "890607";
}
