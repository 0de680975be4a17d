#include "TKwSpinEdit.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKwSpinEdit::StaticClass();

// The text without the signs that stand after its first character.
std::string WithoutInnerSigns(const std::string& text) {
  if (text.empty()) return text;
  std::string result(1, text.front());
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] != '+' && text[i] != '-') result += text[i];
  return result;
}

}  // namespace

const ClassInfo& TKwSpinEdit::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TKwSpinEdit>("TKwSpinEdit", TSpinEdit::StaticClass()).Build();
  return info;
}

// Taking a sign out changes the text again, and that change is the one reported.
void TKwSpinEdit::Change() {
  const std::string text = GetText();
  const std::string cleaned = WithoutInnerSigns(text);
  if (cleaned != text) {
    const int caret = GetSelStart() - static_cast<int>(text.size() - cleaned.size());
    SetText(cleaned);
    SetSelStart(std::max(caret, 0));
    return;
  }
  if (Trim(text).empty()) return;
  TSpinEdit::Change();
}
