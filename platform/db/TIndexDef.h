#pragma once
// A named index of a client data set: the fields (";"-separated) the records are ordered by.

#include "SetOf.h"
#include "TCollection.h"

enum TIndexOption : uint8_t { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive };
using TIndexOptions = uint32_t;  // set of TIndexOption

class TIndexDef : public TCollectionItem {
 public:
  explicit TIndexDef(TCollection* collection) : TCollectionItem(collection) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  const std::string& GetFields() const { return FFields; }
  void SetFields(const std::string& fields) { FFields = fields; }
  TIndexOptions GetOptions() const { return FOptions; }
  void SetOptions(TIndexOptions options) { FOptions = options; }

 private:
  std::string FName;
  std::string FFields;
  TIndexOptions FOptions = 0;
};

const EnumInfo& IndexOptionEnum();
