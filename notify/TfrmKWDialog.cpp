/*
 * Gives the plug-in's dialogs their shared behaviour through class registration. FormCreate adopts
 * the owner's caption after the base creation and text conversion. The key handlers route F2 to F4
 * and Enter. The three lookup messages carry a control in LParam to the same virtual lookups,
 * which do nothing here.
 */
#include "TfrmKWDialog.h"

#include "ClassBuilder.h"
#include "Messages.h"
#include "TCustomGrid.h"
#include "TMemo.h"
#include "TfrmBaseGene.h"

namespace {
// Calls StaticClass during static initialisation, so the registration is built when the module
// loads rather than on first use.
[[maybe_unused]] const ClassInfo& Registered = TfrmKWDialog::StaticClass();
}  // namespace

const ClassInfo& TfrmKWDialog::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TfrmKWDialog>("TfrmKWDialog", TKWForm::StaticClass())
                                     .Method("FormCreate", &TfrmKWDialog::FormCreate)
                                     .Method("FormKeyDown", &TfrmKWDialog::FormKeyDown)
                                     .Method("FormKeyPress", &TfrmKWDialog::FormKeyPress)
                                     .Message(WM_F2LOOKUP, &TfrmKWDialog::WMF2Lookup)
                                     .Message(WM_F3LOOKUP, &TfrmKWDialog::WMF3Lookup)
                                     .Message(WM_F4LOOKUP, &TfrmKWDialog::WMF4Lookup)
                                     .Build();
  return info;
}

TfrmKWDialog::TfrmKWDialog(TComponent* owner) : TKWForm(owner) {}

void TfrmKWDialog::FormCreate(TObject* sender) {
  TKWForm::FormCreate(sender);
  ConvertFormTexts();
  if (auto* ownerForm = dynamic_cast<TControl*>(Owner())) SetCaption(ownerForm->GetCaption());
}

void TfrmKWDialog::LookupF2(TControl*) {}
void TfrmKWDialog::LookupF3(TControl*) {}
void TfrmKWDialog::LookupF4(TControl*) {}

void TfrmKWDialog::FormKeyDown(TObject*, uint16_t& key, TShiftState) {
  switch (key) {
    case VK_F2: LookupF2(GetActiveControl()); break;
    case VK_F3: LookupF3(GetActiveControl()); break;
    case VK_F4: LookupF4(GetActiveControl()); break;
    default: return;
  }
  // Zeroing the key marks F2 to F4 as handled, so the focused control does not also receive them.
  // Other keys return earlier untouched.
  key = 0;
}

void TfrmKWDialog::FormKeyPress(TObject*, char32_t& key) {
  if (key != U'\r') return;
  TWinControl* active = GetActiveControl();
  // Enter stays with memos and grids, and does nothing when no control has focus. Anywhere else it
  // is swallowed and focus moves to the next control.
  if (!active || dynamic_cast<TMemo*>(active) || dynamic_cast<TCustomGrid*>(active)) return;
  key = 0;
  Perform(WM_NEXTDLGCTL, 0, 0);
}

void TfrmKWDialog::WMF2Lookup(TMessage& message) { LookupF2(reinterpret_cast<TControl*>(message.LParam)); }
void TfrmKWDialog::WMF3Lookup(TMessage& message) { LookupF3(reinterpret_cast<TControl*>(message.LParam)); }
void TfrmKWDialog::WMF4Lookup(TMessage& message) { LookupF4(reinterpret_cast<TControl*>(message.LParam)); }
