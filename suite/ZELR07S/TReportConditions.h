#pragma once
// The conditions of an assembly-order report as a job carries them: the option captions and
// values of the job array (six conditions of the form, then sign-off, page footer, date type and
// print date), read into the selection, the texts the report shows and its layout choices.
// Raises EReportError for values that are not of their kind.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TCompanyStorage.h"
#include "Variant.h"

class EReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TReportLines {
  std::vector<std::string> Lines;  // the non-empty lines, in order
  bool EveryPage = false;
};

class TReportConditions {
 public:
  // `captions` and `values` are elements [1] and [2] of a job array (bounds 1..count).
  TReportConditions(const Variant& captions, const Variant& values);

  TCompanyStorage::AssemblyOrderFilter Filter;
  bool ShowCost = false;
  int DateType = 1;  // 0 none (dates as stored), 1..5 the display types
  std::string PrintDate;
  TReportLines Footer, SignOff;
  // The conditions as the header shows them: caption and value; dates still as stored, in the
  // order of the options (`DateCondition` marks which values are dates).
  struct Shown {
    std::string Caption;
    std::string From, To;  // a range (or a single value in From)
    std::vector<std::string> List;
    bool IsRange = false, IsList = false, IsDate = false;
  };
  std::vector<Shown> Conditions;

 private:
  void ReadOrders(const Variant& value, const std::string& caption);
  void ReadDates(const Variant& value, const std::string& caption, std::string& from, std::string& to);
  static TReportLines ReadLines(const Variant& value, const char* what);
};
