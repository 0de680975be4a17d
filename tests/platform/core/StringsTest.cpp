/*
 * Tests the general TStrings routines through TStringList and TPlainStrings, a minimal
 * vector-backed subclass. The areas covered are text and comma-text parsing, name=value access,
 * objects kept beside lines, sorted lists with duplicates, batched change events, range errors,
 * owned objects and Move. TPlainStrings supplies only the five primitives, so Put, Exchange, Move,
 * SetText, AddStrings and Assign run the base class code. Its Refuse switch makes Insert throw,
 * which checks that a routine failing halfway closes its update batch.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TStringList.h"

namespace {

using Lines = std::vector<std::string>;

// Lines kept in a vector, as the item lists of controls keep theirs, so that the general routines
// of TStrings run; Insert fails while Refuse is set.
class TPlainStrings : public TStrings {
 public:
  // While set, every Insert throws before touching FLines or calling Changing, so a failed call
  // changes nothing here.
  bool Refuse = false;

  int Count() const override { return static_cast<int>(FLines.size()); }
  // Get and Delete check the index through CheckIndex, while Insert leaves the range to its
  // caller.
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    return FLines[static_cast<size_t>(index)];
  }
  void Insert(int index, const std::string& text) override {
    if (Refuse) throw EStringListError("refused");
    // Changing and Changed bracket each change, so OnChange fires once per primitive outside a
    // batch.
    Changing();
    FLines.insert(FLines.begin() + index, text);
    Changed();
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    Changing();
    FLines.erase(FLines.begin() + index);
    Changed();
  }
  void Clear() override {
    Changing();
    FLines.clear();
    Changed();
  }

 private:
  Lines FLines;
};

TEST(StringsTest, TextSplitsAtEveryKindOfLineBreakAndJoinsWithCrLf) {
  TStringList list;
  // CRLF, LF and CR all split lines. GetText ends every line with CRLF, including the last one.
  list.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(list.ToVector(), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(list.GetText(), "a\r\nb\r\nc\r\nd\r\n");
  // A trailing break adds no extra line, so "x\r\n\r\n" holds two lines, "x" and "".
  list.SetText("x\r\n\r\n");
  EXPECT_EQ(list.ToVector(), (Lines{"x", ""}));
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringsTest, NamesAndValues) {
  TStringList list;
  // Name lookup ignores case ("kwt002"), and the line splits at its first '=' ("key=a=b" has the
  // value "a=b"). A line without '=' has no name.
  list.SetText("KWT002=Demo company\nEmpty=\nNoValue\nkey=a=b");
  EXPECT_EQ(list.Values("kwt002"), "Demo company");
  EXPECT_EQ(list.Values("Key"), "a=b");
  EXPECT_EQ(list.Values("NoValue"), "");
  EXPECT_EQ(list.IndexOfName("NoValue"), -1);
  EXPECT_EQ(list.Names(3), "key");
  list.SetValue("New", "1");
  list.SetValue("KWT002", "Other");
  // Setting an empty value removes the line, and an unknown name is appended at the end.
  list.SetValue("Empty", "");
  EXPECT_EQ(list.ToVector(), (Lines{"KWT002=Other", "NoValue", "key=a=b", "New=1"}));
}

TEST(StringsTest, CommaTextQuotesWhereNeeded) {
  TStringList list;
  // Unquoted items lose the space after the comma, doubled quotes inside quotes become one, and a
  // trailing comma yields an empty last item.
  list.SetCommaText(R"(one, "two words",three,"say ""hi""",)");
  EXPECT_EQ(list.ToVector(), (Lines{"one", "two words", "three", "say \"hi\"", ""}));
  // Only items with a space or a quote are quoted when written back.
  EXPECT_EQ(list.GetCommaText(), R"(one,"two words",three,"say ""hi""",)");
  list.Delimiter = ';';
  // With StrictDelimiter only ';' splits, so "a b" stays one item.
  list.StrictDelimiter = true;
  list.SetDelimitedText("a b;c");
  EXPECT_EQ(list.ToVector(), (Lines{"a b", "c"}));
}

TEST(StringsTest, ObjectsTravelWithTheirLines) {
  TStringList list;
  TStringList tag1, tag2;
  list.AddObject("b", &tag1);
  list.AddObject("a", &tag2);
  // Sort moves each object with its line, so "a" and tag2 go first and tag1 ends at index 1.
  list.Sort();
  EXPECT_EQ(list.Objects(0), &tag2);
  EXPECT_EQ(list.IndexOfObject(&tag1), 1);
  // The list is a, b after the sort, so moving index 0 to 1 gives b, a, with tag2 still beside
  // "a".
  list.Move(0, 1);
  EXPECT_EQ(list.Strings(1), "a");
  EXPECT_EQ(list.Objects(1), &tag2);
}

TEST(StringsTest, SortedListsKeepOrderAndHandleDuplicates) {
  struct Case {
    TDuplicates Duplicates;
    Lines Expected;
  };
  for (const Case& c :
       {Case{dupIgnore, {"apple", "Banana", "cherry"}}, Case{dupAccept, {"apple", "BANANA", "Banana", "cherry"}}}) {
    TStringList list;
    list.SetSorted(true);
    list.Duplicates = c.Duplicates;
    for (const char* text : {"cherry", "Banana", "apple", "BANANA"}) list.Add(text);
    EXPECT_EQ(list.ToVector(), c.Expected);
    EXPECT_EQ(list.IndexOf("banana"), 1);
  }
  TStringList strict;
  strict.SetSorted(true);
  strict.Duplicates = dupError;
  strict.Add("x");
  // "X" equals "x" without case sensitivity, so dupError raises. Insert at a chosen position into
  // a sorted list raises as well.
  EXPECT_THROW(strict.Add("X"), EStringListError);
  EXPECT_THROW(strict.Insert(0, "a"), EStringListError);
  strict.SetCaseSensitive(true);
  // Once case-sensitive, "X" differs from "x" and is accepted.
  EXPECT_NO_THROW(strict.Add("X"));
}

TEST(StringsTest, ChangeEventsFireOnceForABatch) {
  TStringList list;
  int changes = 0;
  list.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
  list.Add("a");
  EXPECT_EQ(changes, 1);
  // Between BeginUpdate and EndUpdate no change is reported. EndUpdate reports the batch once, and
  // SetText counts as a single change.
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.Delete(0);
  EXPECT_EQ(changes, 1);
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  list.SetText("x\ny");
  EXPECT_EQ(changes, 3);
}

TEST(StringsTest, IndexErrorsRaise) {
  TStringList list;
  list.Add("a");
  // With one line the valid indexes are 0 only. Insert also allows Count (appending) but not
  // Count+1.
  EXPECT_THROW(list.Get(1), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Insert(2, "x"), EStringListError);
  EXPECT_NO_THROW(list.Insert(1, "x"));
}

TEST(StringsTest, OwnedObjectsAreFreedWithTheirLines) {
  TStringList list;
  list.OwnsObjects = true;
  list.AddObject("a", new TStringList);
  list.AddObject("b", new TStringList);
  list.Delete(0);
  list.Clear();  // the sanitizer reports a leak if either was not freed
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringsTest, MoveTakesTheOwnedObjectAlongAndRefusesASortedList) {
  TStringList list;
  list.OwnsObjects = true;
  auto* first = new TStringList;
  list.AddObject("a", first);
  list.AddObject("b", new TStringList);
  // With OwnsObjects set, Move must carry the object along rather than free it and store it again.
  list.Move(0, 1);
  EXPECT_EQ(list.ToVector(), (Lines{"b", "a"}));
  EXPECT_EQ(list.Objects(1), first);  // the same object, not freed on the way
  // The destination 2 is out of range for two lines.
  EXPECT_THROW(list.Move(0, 2), EStringListError);

  list.SetSorted(true);
  // A sorted list refuses Move and keeps both its order and its objects.
  EXPECT_THROW(list.Move(0, 1), EStringListError);
  EXPECT_EQ(list.ToVector(), (Lines{"a", "b"}));
  EXPECT_EQ(list.Objects(0), first);

  TPlainStrings plain;
  plain.SetText("a\nb");
  // The base class's Move checks the range before removing anything, so the plain list is left as
  // a, b.
  EXPECT_THROW(plain.Move(0, 2), EStringListError);
  EXPECT_EQ(plain.ToVector(), (Lines{"a", "b"}));
}

TEST(StringsTest, AddStringsOfItselfDoublesTheLines) {
  TStringList list;
  list.SetText("a\nb");
  // Only the two lines present at the call are copied, so adding a list to itself does not keep
  // chasing its own new lines.
  list.AddStrings(list);
  EXPECT_EQ(list.ToVector(), (Lines{"a", "b", "a", "b"}));
}

TEST(StringsTest, AFailedBatchLeavesNoUpdatePending) {
  struct Case {
    const char* Name;
    std::function<void(TStrings&)> Change;
  };
  TPlainStrings source;
  source.SetText("x\ny");
  const Case cases[] = {
      {"Put", [](TStrings& s) { s.Put(0, "z"); }},
      {"Exchange", [](TStrings& s) { s.Exchange(0, 1); }},
      {"Move", [](TStrings& s) { s.Move(0, 1); }},
      {"SetText", [](TStrings& s) { s.SetText("z"); }},
      {"SetDelimitedText", [](TStrings& s) { s.SetDelimitedText("z"); }},
      {"AddStrings", [&](TStrings& s) { s.AddStrings(source); }},
      {"Assign", [&](TStrings& s) { s.Assign(source); }},
  };
  // Each routine runs on a list that refuses Insert. Afterwards UpdateCount must be 0, and the
  // next Add must fire exactly one change, which shows no BeginUpdate was left open by the
  // exception.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlainStrings list;
    list.SetText("a\nb");
    int changes = 0;
    list.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    list.Refuse = true;
    EXPECT_THROW(c.Change(list), EStringListError);
    EXPECT_EQ(list.UpdateCount(), 0);
    list.Refuse = false;
    changes = 0;
    list.Add("c");
    EXPECT_EQ(changes, 1);
  }
  TPlainStrings list;
  list.Delimiter = ';';
  list.Refuse = true;
  // SetCommaText parses with ',' and must restore the list's ';' even when an insertion throws.
  EXPECT_THROW(list.SetCommaText("a,b"), EStringListError);
  EXPECT_EQ(list.Delimiter, ';');
}

}  // namespace
