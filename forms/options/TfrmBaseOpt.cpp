#include "TfrmBaseOpt.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TfrmBaseOpt::StaticClass();
}  // namespace

const ClassInfo& TfrmBaseOpt::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TfrmBaseOpt>("TfrmBaseOpt", TfrmBaseGene::StaticClass())
                                     .Method("btnInsertClick", &TfrmBaseOpt::btnInsertClick)
                                     .Build();
  return info;
}

TfrmBaseOpt::TfrmBaseOpt(TComponent* owner) : TfrmBaseGene(owner) {}

TfrmBaseOpt::~TfrmBaseOpt() = default;

void TfrmBaseOpt::BuildSchemeFieldList() {}
