/*
 * Registers the wait window's class under its name, derived from TKWForm, with its two controls
 * and its create handler. Creation runs the base form's preparation before the form's texts are
 * converted.
 */
#include "TfrmRunningWinC.h"

#include "ClassBuilder.h"
#include "TAnimate.h"
#include "TLabel.h"

namespace {
// Taking the reference at namespace scope builds the class record while this unit's statics are
// initialised, before any code asks for it by name.
[[maybe_unused]] const ClassInfo& Registered = TfrmRunningWinC::StaticClass();
}  // namespace

const ClassInfo& TfrmRunningWinC::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TfrmRunningWinC>("TfrmRunningWinC", TKWForm::StaticClass())
                                     .Field("Label1", &TfrmRunningWinC::Label1)
                                     .Field("Animate1", &TfrmRunningWinC::Animate1)
                                     .Method("FormCreate", &TfrmRunningWinC::FormCreate)
                                     .Build();
  return info;
}

TfrmRunningWinC::TfrmRunningWinC(TComponent* owner) : TKWForm(owner) {}

void TfrmRunningWinC::FormCreate(TObject* sender) {
  TKWForm::FormCreate(sender);
  ConvertFormTexts();
}
