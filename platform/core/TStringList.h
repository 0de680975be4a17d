#pragma once
// The list of strings that keeps its own lines: optionally sorted (locale-aware, letter case
// ignored unless CaseSensitive), with a policy for duplicates in a sorted list.

#include <functional>
#include <stdexcept>

#include "TStrings.h"

enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class EStringListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  ~TStringList() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& text) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& text) override;
  void Exchange(int index1, int index2) override;
  // Moves the line with its object; a sorted list refuses.
  void Move(int from, int to) override;
  int IndexOf(std::string_view text) const override;

  // Binary search of a sorted list: true and the index when found, else false and the place where
  // the text would go.
  bool Find(std::string_view text, int& index) const;
  void Sort();
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  bool GetSorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates = dupIgnore;
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  // The list frees the attached objects when lines go away.
  bool OwnsObjects = false;

  // The comparison of sorting and searching: locale-aware, letter case ignored unless CaseSensitive.
  int CompareStrings(std::string_view a, std::string_view b) const;

 protected:
  bool SameLine(std::string_view a, std::string_view b) const override;

 private:
  struct Item {
    std::string Text;
    TObject* Object = nullptr;
  };
  void InsertItem(int index, const std::string& text, TObject* object);
  void FreeObject(TObject* object);

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
};
