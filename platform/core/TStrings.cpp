/*
 * Builds the behaviour of a text-line list on top of a few virtual primitives that a derived list
 * supplies: Count, Get, Insert, Delete and Clear. Put, Move, the name=value access and the text
 * and delimited forms are all made from calls to those. Operations that touch several lines hold
 * an Updating guard, so nested BeginUpdate/EndUpdate calls turn their inner changes into one
 * OnChange at the end. The base keeps no objects: GetObject answers nullptr and PutObject only
 * checks the index, so a list that stores objects overrides both.
 */
#include "TStrings.h"

#include "ClassBuilder.h"
#include "TStringList.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TStrings::StaticClass();
}

const ClassInfo& TStrings::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TStrings>("TStrings", TPersistent::StaticClass()).Build();
  return info;
}

// Valid indexes are 0 to count-1; an empty list rejects every index, including 0.
void TStrings::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The object is read before Delete, because Delete drops it. The guard makes the delete and the
// insert report one change instead of two.
void TStrings::Put(int index, const std::string& text) {
  TObject* object = GetObject(index);
  auto update = Updating();
  Delete(index);
  InsertObject(index, text, object);
}

TObject* TStrings::GetObject(int index) const {
  CheckIndex(index, Count());
  return nullptr;
}

void TStrings::PutObject(int index, TObject*) { CheckIndex(index, Count()); }

// The index is taken before Insert, so it names the new line when Insert appends at the end.
int TStrings::Add(const std::string& text) {
  int index = Count();
  Insert(index, text);
  return index;
}

int TStrings::AddObject(const std::string& text, TObject* object) {
  int index = Add(text);
  PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const std::string& text, TObject* object) {
  Insert(index, text);
  PutObject(index, object);
}

// The count is read once, so a list can add its own lines.
void TStrings::AddStrings(const TStrings& strings) {
  auto update = Updating();
  const int count = strings.Count();
  for (int i = 0; i < count; ++i) AddObject(strings.Get(i), strings.GetObject(i));
}

// Put keeps each line's old object, so PutObject must follow each Put to carry the objects across
// as well.
void TStrings::Exchange(int index1, int index2) {
  auto update = Updating();
  std::string text1 = Get(index1);
  TObject* object1 = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, text1);
  PutObject(index2, object1);
}

// The destination is checked before Delete, so a bad `to` throws while the line is still in the
// list. A bad `from` is rejected by Get.
void TStrings::Move(int from, int to) {
  if (from == to) return;
  CheckIndex(to, Count());
  auto update = Updating();
  std::string text = Get(from);
  TObject* object = GetObject(from);
  Delete(from);
  InsertObject(to, text, object);
}

bool TStrings::SameLine(std::string_view a, std::string_view b) const { return SameText(a, b); }

// SameLine is virtual, so a derived list can turn the comparison case-sensitive.
int TStrings::IndexOf(std::string_view text) const {
  for (int i = 0; i < Count(); ++i)
    if (SameLine(Get(i), text)) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

// The match is exact, ignoring SameLine. For lines {"a","b"}, IndexOfMoved("b",0) answers 1.
// IndexOfMoved("x",5) answers -1.
int TStrings::IndexOfMoved(std::string_view text, int index) const {
  if (index < Count() && Get(index) == text) return index;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) == text) return i;
  return index < Count() ? index : -1;
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    std::string line = Get(i);
    // Only the first separator counts, so "a=b=c" has the name "a".
    size_t sep = line.find(NameValueSeparator);
    if (sep != std::string::npos && SameLine(std::string_view(line).substr(0, sep), name)) return i;
  }
  return -1;
}

std::string TStrings::Names(int index) const {
  std::string line = Get(index);
  size_t sep = line.find(NameValueSeparator);
  // A line without a separator has the empty name. For "Key=Val=x" this gives "Key".
  return sep == std::string::npos ? std::string() : line.substr(0, sep);
}

std::string TStrings::ValueFromIndex(int index) const {
  std::string line = Get(index);
  size_t sep = line.find(NameValueSeparator);
  // For "Key=Val=x" this gives "Val=x". For a line with no separator it gives "".
  return sep == std::string::npos ? std::string() : line.substr(sep + 1);
}

std::string TStrings::Values(std::string_view name) const {
  int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValue(std::string_view name, const std::string& value) {
  int index = IndexOfName(name);
  std::string line = std::string(name) + NameValueSeparator + value;
  // An empty value deletes the first line with that name, or does nothing when there is none.
  if (value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(line);
  } else {
    Put(index, line);
  }
}

std::string TStrings::GetText() const {
  std::string text;
  // Every line, the last one too, ends with "\r\n". An empty list gives "".
  for (int i = 0; i < Count(); ++i) text += Get(i) + "\r\n";
  return text;
}

void TStrings::SetText(std::string_view text) {
  auto update = Updating();
  Clear();
  size_t start = 0;
  while (start < text.size()) {
    // "\r\n" counts as one break, and a lone "\r" or "\n" counts as one too. "a\r\nb\rc\n" gives
    // a, b, c. A final break adds no empty line, but "a\n\nb" keeps the empty line between.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      Add(std::string(text.substr(start)));
      break;
    }
    Add(std::string(text.substr(start, end - start)));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

std::string TStrings::GetDelimitedText() const {
  std::string result;
  for (int i = 0; i < Count(); ++i) {
    std::string line = Get(i);
    // A list holding one empty line is quoted as "" so that it reads back as one line, not as no
    // lines.
    bool quote = line.empty() && Count() == 1;
    for (char c : line)
      if (c == Delimiter || c == QuoteChar || (!StrictDelimiter && static_cast<unsigned char>(c) <= ' ')) quote = true;
    if (i > 0) result += Delimiter;
    if (!quote) {
      result += line;
      continue;
    }
    result += QuoteChar;
    for (char c : line) {
      // A quote character inside the line is doubled, so {"a b", "c"} becomes "a b",c in quotes,
      // and a"b becomes "a""b".
      if (c == QuoteChar) result += QuoteChar;
      result += c;
    }
    result += QuoteChar;
  }
  return result;
}

void TStrings::SetDelimitedText(std::string_view text) {
  auto update = Updating();
  Clear();
  size_t i = 0;
  // The delimiter is never blank, even when it is itself a control character or space.
  auto isBlank = [&](char c) { return !StrictDelimiter && static_cast<unsigned char>(c) <= ' ' && c != Delimiter; };
  while (i < text.size() && isBlank(text[i])) ++i;
  while (i < text.size()) {
    std::string item;
    if (text[i] == QuoteChar) {
      ++i;
      while (i < text.size()) {
        if (text[i] == QuoteChar) {
          if (i + 1 < text.size() && text[i + 1] == QuoteChar) {
            item += QuoteChar;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != Delimiter && !isBlank(text[i])) item += text[i++];
    }
    Add(item);
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && text[i] == Delimiter) {
      ++i;
      while (i < text.size() && isBlank(text[i])) ++i;
      // A trailing delimiter means one more, empty item. "a, b," gives "a", "b" and "".
      if (i == text.size()) Add("");
    }
  }
}

std::string TStrings::GetCommaText() const {
  // The method is const, so the comma settings go on a copy and this list's Delimiter and
  // QuoteChar stay as they are.
  TStringList copy;
  copy.Assign(*this);
  copy.Delimiter = ',';
  copy.QuoteChar = '"';
  return copy.GetDelimitedText();
}

void TStrings::SetCommaText(std::string_view text) {
  // ScopeEnd puts back the caller's settings even when parsing throws.
  ScopeEnd restore([this, delimiter = Delimiter, quote = QuoteChar, strict = StrictDelimiter] {
    Delimiter = delimiter;
    QuoteChar = quote;
    StrictDelimiter = strict;
  });
  Delimiter = ',';
  QuoteChar = '"';
  StrictDelimiter = false;
  SetDelimitedText(text);
}

void TStrings::BeginUpdate() {
  // Only the outermost BeginUpdate clears the flag, so changes in nested batches still count.
  if (FUpdateCount++ == 0) FChangedInUpdate = false;
}

void TStrings::EndUpdate() {
  // An EndUpdate with no matching BeginUpdate is ignored rather than letting the count go
  // negative.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    OnChange(this);
  }
}

void TStrings::Changing() {
  // OnChanging fires only outside a batch. Inside one it is not fired at all.
  if (FUpdateCount == 0) OnChanging(this);
}

void TStrings::Changed() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  OnChange(this);
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> lines;
  for (int i = 0; i < Count(); ++i) lines.push_back(Get(i));
  return lines;
}

// Text is compared exactly, line by line; objects and letter case are not ignored by this method.
bool TStrings::Equals(const TStrings& other) const { return ToVector() == other.ToVector(); }

void TStrings::Assign(const TPersistent& source) {
  const auto* strings = dynamic_cast<const TStrings*>(&source);
  if (!strings) {
    TPersistent::Assign(source);
    return;
  }
  // Without this early return, Clear would empty the source before it was copied.
  if (strings == this) return;
  auto update = Updating();
  Clear();
  NameValueSeparator = strings->NameValueSeparator;
  AddStrings(*strings);
}
