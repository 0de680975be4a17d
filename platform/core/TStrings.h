#pragma once
// A list of text lines, each with an optional object attached, with name=value access and the
// whole list as one text. TStringList keeps the lines; controls keep theirs in classes of their own.

#include <string>
#include <string_view>
#include <vector>

#include "Events.h"
#include "ScopeEnd.h"
#include "TPersistent.h"

class TStrings : public TPersistent {
 public:
  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& text);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* object);
  virtual void Insert(int index, const std::string& text) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& text);
  int AddObject(const std::string& text, TObject* object);
  void InsertObject(int index, const std::string& text, TObject* object);
  void AddStrings(const TStrings& strings);
  void Append(const std::string& text) { Add(text); }
  virtual void Exchange(int index1, int index2);
  virtual void Move(int from, int to);

  std::string operator[](int index) const { return Get(index); }
  std::string Strings(int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }

  // Letter case ignored unless the list says otherwise (TStringList::CaseSensitive).
  virtual int IndexOf(std::string_view text) const;
  int IndexOfObject(const TObject* object) const;
  int IndexOfName(std::string_view name) const;
  // Where the line `text` that stood at `index` is now, after lines moved: still there, or the
  // first line of exactly that text; when there is none, `index` while it is in range, else -1.
  int IndexOfMoved(std::string_view text, int index) const;

  // name=value lines: the name before the first separator, the value after it.
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  std::string Values(std::string_view name) const;
  // Sets the value of `name`, adding the line when missing; an empty value removes the line.
  void SetValue(std::string_view name, const std::string& value);
  char NameValueSeparator = '=';

  // Every line followed by a line break ("\r\n"); setting splits at "\r\n", "\n" or "\r".
  std::string GetText() const;
  virtual void SetText(std::string_view text);
  // Lines joined by commas, quoted with '"' where they hold blanks, commas or quotes.
  std::string GetCommaText() const;
  void SetCommaText(std::string_view text);
  std::string GetDelimitedText() const;
  void SetDelimitedText(std::string_view text);
  char Delimiter = ',';
  char QuoteChar = '"';
  bool StrictDelimiter = false;

  // Batched changes: OnChange fires once when the outermost EndUpdate ends.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  std::vector<std::string> ToVector() const;
  bool Equals(const TStrings& other) const;
  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changing();
  virtual void Changed();
  virtual bool SameLine(std::string_view a, std::string_view b) const;
  void CheckIndex(int index, int count) const;
  // BeginUpdate now and EndUpdate when the returned guard goes, even by an exception.
  auto Updating() {
    BeginUpdate();
    return ScopeEnd([this] { EndUpdate(); });
  }

 private:
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
};
