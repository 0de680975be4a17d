// libFuzzer entry for the language-file reader: any bytes, given as a language document, must
// either be refused with the controller's error or be applied to a form without harm.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LanguageControllerError.h"
#include "TApplication.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TLabel.h"
#include "TListView.h"
#include "TMemo.h"
#include "TKwLangController.h"

namespace {

// A form with the kinds of targets paths can reach: properties, fonts, string lists, list-view
// columns and items.
TForm* MakeForm() {
  TForm* form = CreateObject<TForm>(Application);
  form->SetName("frmFuzz");
  auto* label = new TLabel(form);
  label->SetName("lblOrder");
  label->SetParent(form);
  auto* combo = new TComboBox(form);
  combo->SetName("cboKind");
  combo->SetParent(form);
  combo->GetItems()->Add("a");
  combo->SetItemIndex(0);
  auto* memo = new TMemo(form);
  memo->SetName("mmNote");
  memo->SetParent(form);
  auto* list = new TListView(form);
  list->SetName("lvScheme");
  list->SetParent(form);
  list->GetColumns()->Add()->SetCaption("c");
  list->GetItems()->Add()->SetCaption("i");
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TObjectPtr<TForm> form(MakeForm());
  auto* controller = new TKwLangController(form.get());
  controller->SetXMLText(std::string(reinterpret_cast<const char*>(data), size));
  try {
    controller->SetActive(true);
    controller->Reader().Translate(form.get());
  } catch (const LanguageControllerError&) {
  }
  return 0;
}
