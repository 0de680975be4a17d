#include "TComponentRead.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "PropertyPath.h"
#include "TCollection.h"
#include "TComponent.h"
#include "TListItem.h"
#include "TListItems.h"
#include "TListView.h"
#include "TStrings.h"
#include "Text.h"

namespace {

// The highest string-list line a language file may name. Lines up to it are added as needed; a
// larger index (a hostile file could ask for billions of empty lines) is ignored.
constexpr int MaxLineIndex = 65535;

// A path segment split at its first "_": "Items_3" is Items and 3; N is -1 when there is no "_"
// or no decimal number after it.
struct Segment {
  std::string Name;
  int Index = -1;
};

Segment SplitSegment(const std::string& segment) {
  size_t underscore = segment.find('_');
  if (underscore == std::string::npos) return {segment, -1};
  std::string_view digits = std::string_view(segment).substr(underscore + 1);
  int64_t index = 0;
  bool number = !digits.empty() && digits.size() <= 10;
  for (char c : digits) {
    if (c < '0' || c > '9') number = false;
    if (number) index = index * 10 + (c - '0');
  }
  if (!number || index > INT32_MAX) index = -1;
  return {segment.substr(0, underscore), static_cast<int>(index)};
}

bool IsElementList(const std::string& name) { return SameText(name, "Items") || SameText(name, "Columns"); }

// Element `index` of what the target holds under `name`: a collection's item, a list view's
// column or item. Another target steps into its object property of that name. nullptr when
// there is none, the index included.
TObject* StepInto(TObject* target, const std::string& name, int index) {
  if (auto* collection = dynamic_cast<TCollection*>(target))
    return index < collection->Count() ? collection->Items(index) : nullptr;
  if (auto* listView = dynamic_cast<TListView*>(target)) {
    if (SameText(name, "Columns"))
      return index < listView->GetColumns()->Count() ? listView->GetColumns()->Items(index) : nullptr;
    return index < listView->GetItems()->Count() ? listView->GetItems()->Item(index) : nullptr;
  }
  if (dynamic_cast<TListItems*>(target)) return target;
  return GetClassProperty(target, name);
}

void SetLine(TStrings& lines, int index, const std::string& value) {
  if (index < 0 || index > MaxLineIndex) return;
  while (lines.Count() <= index) lines.Add("");
  lines.Put(index, value);
}

void Assign(TObject* target, const Segment& last, const std::string& value) {
  if (auto* lines = dynamic_cast<TStrings*>(target)) {
    SetLine(*lines, last.Index, value);
    return;
  }
  if (auto* item = dynamic_cast<TListItem*>(target); item && SameText(last.Name, "Caption")) {
    item->SetCaption(value);
    return;
  }
  TrySetPropertyByPath(target, last.Name, Variant(value));
}

}  // namespace

TComponentRead::TComponentRead(TComponent* component, XmlNode node) : FComponent(component), FNode(node) {}

// Walks the attributes once: reading each by its position would list them all again for every
// one, which a file with very many attributes turns into quadratic work.
void TComponentRead::ReadAll() {
  if (!FNode) return;
  for (const XmlNode& attribute : FNode.Attributes()) ReadAttribute(attribute);
}

void TComponentRead::ReadItem(const Variant& index) {
  if (!FNode) return;
  XmlNode attribute;
  if (index.IsString()) {
    attribute = FNode.AttributeNode(index.ToString());
  } else {
    std::vector<XmlNode> attributes = FNode.Attributes();
    int position = index.ToInt();
    if (position >= 0 && position < static_cast<int>(attributes.size())) attribute = attributes[position];
  }
  if (attribute) ReadAttribute(attribute);
}

void TComponentRead::ReadAttribute(const XmlNode& attribute) {
  TObject* target = FComponent;
  std::string value = attribute.Text();
  std::string path = attribute.Name();
  std::string_view rest = path;
  std::string lastSegment;
  while (true) {
    size_t dot = rest.find('.');
    std::string segment = Trim(rest.substr(0, dot));
    std::string_view after = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    if (Trim(after).empty()) {
      lastSegment = segment;
      break;
    }
    rest = after;
    if (segment.find('_') == std::string::npos) {
      target = GetClassProperty(target, segment);
    } else {
      Segment step = SplitSegment(segment);
      if (step.Index < 0 || !IsElementList(step.Name)) {
        // An indexed segment other than Items_N or Columns_N ends the walk: its name is offered
        // as the property to set.
        lastSegment = step.Name;
        break;
      }
      target = StepInto(target, step.Name, step.Index);
    }
    if (!target) return;
  }
  Segment last = SplitSegment(lastSegment);
  if (target == FComponent && last.Index >= 0) target = GetClassProperty(target, last.Name);
  if (target) Assign(target, last, value);
}
