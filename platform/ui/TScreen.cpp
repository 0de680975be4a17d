/*
 * Holds the process-wide Screen object, its list of live forms and the active form. Forms add and
 * remove themselves. Removing the active form makes SetActiveForm(nullptr) pick the most recently
 * added visible form.
 */
#include "TScreen.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "TForm.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TScreen::StaticClass();
}

TScreen* Screen = new TScreen(nullptr);

TScreen::TScreen(TComponent* owner)
    : TComponent(owner), FIconFont(new TFont), FHintFont(new TFont), FMenuFont(new TFont) {
  // All three system fonts start as Tahoma with height -11; only the hint and menu fonts then get
  // their own colours.
  for (TFont* font : {FIconFont.get(), FHintFont.get(), FMenuFont.get()}) {
    font->SetName("Tahoma");
    font->SetHeight(-11);
  }
  FHintFont->SetColor(clInfoText);
  FMenuFont->SetColor(clMenuText);
}

const ClassInfo& TScreen::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TScreen>("TScreen", TComponent::StaticClass())
                                     .Object("IconFont", &TScreen::GetIconFont, nullptr)
                                     .Object("HintFont", &TScreen::GetHintFont, nullptr)
                                     .Object("MenuFont", &TScreen::GetMenuFont, nullptr)
                                     .Build();
  return info;
}

TForm* TScreen::Forms(int index) const {
  // An out-of-range index answers nullptr rather than raising.
  if (index < 0 || index >= FormCount()) return nullptr;
  return FForms[static_cast<size_t>(index)];
}

TForm* TScreen::FindForm(std::string_view name) const {
  for (TForm* form : FForms)
    if (SameText(form->GetName(), name)) return form;
  return nullptr;
}

void TScreen::SetActiveForm(TForm* form) {
  if (form) {
    FActiveForm = form;
    return;
  }
  FActiveForm = nullptr;
  // Scanning from the back chooses the last visible form added. When no form is visible, the
  // active form stays nullptr.
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
    if ((*it)->GetVisible()) {
      FActiveForm = *it;
      return;
    }
}

void TScreen::AddForm(TForm* form) { FForms.push_back(form); }

void TScreen::RemoveForm(TForm* form) {
  // Erases every entry equal to form, so a form added twice is removed entirely.
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  if (FActiveForm == form) SetActiveForm(nullptr);
}
