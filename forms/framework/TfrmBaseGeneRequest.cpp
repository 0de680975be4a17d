// The request: environment, option captions and option values, packed by every layer in turn
// and checked for completeness before it goes to the application server.

#include "DateTime.h"
#include "EditMask.h"
#include "SelectPanelAccess.h"
#include "TCustomMaskEdit.h"
#include "TLabel.h"
#include "TMaskEdit.h"
#include "TfrmBaseGene.h"
#include "Text.h"
#include "TypInfo.h"

namespace Panel = SelectPanelAccess;

namespace {
// Leads every packed range, before its begin and end texts, in the values arrays built below.
const std::string RangeMark(1, '\x04');

// Removes every occurrence of the separator, then trims: "a-b-c" with "-" gives "abc"; an empty
// separator only trims.
std::string WithoutSeparator(const std::string& text, const std::string& separator) {
  if (separator.empty()) return Trim(text);
  std::string result;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, separator.size(), separator) == 0) {
      at += separator.size();
      continue;
    }
    result += text[at++];
  }
  return Trim(result);
}

// The mask of one side of a range: the panel's own, else the edit's.
std::string SideMask(const TComponent& panel, const TControl* edit) {
  std::string mask = Panel::EditMask(panel);
  if (mask.empty())
    if (auto* masked = dynamic_cast<const TCustomMaskEdit*>(edit); masked && masked->IsMasked())
      mask = masked->GetEditMask();
  return mask;
}

// A text shaped by the mask and read back as a masked edit with that mask gives it.
std::string ThroughMask(const std::string& text, const std::string& mask) {
  return ReformatMaskText(text, mask, "");
}

// The ";0;" part of a mask made ";1;" (literal characters kept).
std::string KeepingLiterals(std::string mask) {
  const size_t at = mask.find(";0;");
  if (at != std::string::npos) mask.replace(at, 3, ";1;");
  return mask;
}

// A negative index replaces the whole variant; any other index writes that element of the array.
void Store(Variant& values, int index, Variant value) {
  if (index < 0)
    values = std::move(value);
  else
    values[index] = std::move(value);
}
}  // namespace

// Needs at least one environment slot and, unless AutoConfirm is set, one option; otherwise
// message I;000003 is shown and no request is built.
bool TfrmBaseGene::BuildRequest() {
  if (EnvCount < 1 || (OptionCount < 1 && !AutoConfirm)) {
    ShowMessageCode("I;000003;");
    return false;
  }
  // Slots run from 1 to count and start Null, so CheckPackedArray can find any slot a packing step
  // left unfilled.
  auto fresh = [](int count) {
    Variant array = Variant::Array(1, count);
    for (int i = 1; i <= count; ++i) array[i] = Variant::Null();
    return array;
  };
  Variant environment = fresh(EnvCount);
  Variant captions = fresh(OptionCount);
  Variant values = fresh(OptionCount);
  // The base form's own option takes the last slot: with OptionCount 5 and BaseOptionCount 1 the
  // concrete count is 4 and PackOptionCaptions writes slot 5.
  const int concreteCount = OptionCount - BaseOptionCount;
  // Each array is packed and then checked before the next one; the first failure returns false
  // with Request left untouched.
  if (!PackOptionCaptions(captions, concreteCount)) return false;
  if (!CheckPackedArray(captions, OptionCount, "sOption", "选择条件文字")) return false;
  if (!PackOptionValues(values, concreteCount)) return false;
  if (!CheckPackedArray(values, OptionCount, "sOptionInf", "选择条件信息")) return false;
  if (!PackEnvironment(environment, EnvCount)) return false;
  if (!CheckPackedArray(environment, EnvCount, "sEnvSetting", "环境设置")) return false;
  // Only captions and values go through UIToData; the environment is stored as packed.
  Request = Variant::ArrayOf({environment, UIToData(captions), UIToData(values)});
  return true;
}

// The array must end exactly at count (a non-array counts as -1), else W;000002 reports the label,
// the expected and the found bound; then the first blank slot is reported by W;000003 with its
// index.
bool TfrmBaseGene::CheckPackedArray(Variant& array, int count, const std::string& key,
                                    const std::string& defaultText) {
  const std::string label = FormText("TfrmBaseGene", key, defaultText);
  const int bound = array.IsArray() ? array.HighBound() : -1;
  if (bound != count) {
    ShowMessageCode("W;000002;" + label + ";" + std::to_string(count) + ";" + std::to_string(bound));
    return false;
  }
  for (int i = 1; i <= count; ++i) {
    if (!array[i].IsBlank()) continue;
    ShowMessageCode("W;000003;" + label + ";" + std::to_string(count) + ";" + std::to_string(i));
    return false;
  }
  return true;
}

// Fills slots 1 to 9 with program, counts, company, user, database, current time, server class and
// program kind; the count parameter is not read.
bool TfrmBaseGene::PackEnvironment(Variant& environment, int) {
  environment[1] = Variant(UpperCase(ProgramID));
  environment[2] = Variant(EnvCount);
  environment[3] = Variant(OptionCount);
  environment[4] = Variant(CompanyID);
  environment[5] = Variant(UserID);
  environment[6] = Variant(DatabaseName);
  environment[7] = Variant::Date(Now());
  environment[8] = Variant(ServerClassName);
  environment[9] = Variant(UpperCase(ProgramKind));
  return true;
}

// Each caption is a pair of the label text and the name of the control holding the value; a
// missing lblToday gives an empty caption.
bool TfrmBaseGene::PackOptionCaptions(Variant& captions, int count) {
  try {
    OptionsPacked = true;
    captions[count + BaseOptionCount] =
        Variant::ArrayOf({Variant(lblToday ? lblToday->GetCaption() : std::string()), Variant("edPrintDate")});
    return true;
  } catch (const std::exception&) {
    // The error message carries the text of message I/000011 as its argument.
    ShowMessageCode("E;000030;" + GetMessageText("I", "000011"));
    return false;
  }
}

bool TfrmBaseGene::PackOptionValues(Variant& values, int count) {
  try {
    const std::string text = Trim(edPrintDate ? edPrintDate->GetText() : std::string());
    const std::string separator = GetDateSeparator();
    // A print date that is empty, or starts or ends with the date separator, is sent as empty
    // text: with "/" as separator, "/05" counts as blank.
    const bool blank = text.empty() || text.compare(0, separator.size(), separator) == 0 ||
                       (text.size() >= separator.size() &&
                        text.compare(text.size() - separator.size(), separator.size(), separator) == 0);
    values[count + BaseOptionCount] = Variant(blank ? std::string() : ToStorageDate(text));
    return true;
  } catch (const std::exception&) {
    ShowMessageCode("E;000030");
    return false;
  }
}

// A range is packed as RangeMark, begin text and end text, with an empty side for a missing edit;
// any other panel gives the panel's list encoding.
void TfrmBaseGene::PackPanelValue(TControl* panel, Variant& values, int index) {
  if (Panel::IsRange(*panel)) {
    const TControl* first = Panel::BeginEdit(*panel);
    const TControl* last = Panel::EndEdit(*panel);
    auto text = [](const TControl* edit) {
      if (auto* masked = dynamic_cast<const TCustomMaskEdit*>(edit)) return masked->GetText();
      return edit ? edit->GetText() : std::string();
    };
    Store(values, index, Variant::ArrayOf({Variant(RangeMark), Variant(text(first)), Variant(text(last))}));
    return;
  }
  Store(values, index, Panel::ListEncoding(*panel));
}

// Like PackPanelValue, but each text loses its mask or separator: a side with a mask is reshaped
// through it, a side without one has the separator stripped.
void TfrmBaseGene::PackPanelStripped(TControl* panel, Variant& values, const std::string& separator, int index) {
  TControl* first = Panel::BeginEdit(*panel);
  if (Panel::IsRange(*panel)) {
    auto side = [&](const TControl* edit) {
      if (!edit) return std::string();
      const std::string mask = SideMask(*panel, edit);
      const std::string text =
          dynamic_cast<const TCustomMaskEdit*>(edit) ? static_cast<const TCustomMaskEdit*>(edit)->GetEditText()
                                                     : edit->GetText();
      return mask.empty() ? WithoutSeparator(text, separator) : ThroughMask(text, mask);
    };
    Store(values, index,
          Variant::ArrayOf({Variant(RangeMark), Variant(side(first)), Variant(side(Panel::EndEdit(*panel)))}));
    return;
  }
  std::string mask = SideMask(*panel, first);
  // For list captions the mask is switched to keep its literals before each caption is reshaped
  // through it.
  if (!mask.empty()) mask = KeepingLiterals(mask);
  Store(values, index, Panel::ListEncoding(*panel, [&](const std::string& caption) {
          if (mask.empty()) return WithoutSeparator(caption, separator);
          return ThroughMask(caption, mask);
        }));
}

// Both ends go to storage form; when both are set and the begin compares greater as text, they are
// swapped so the range runs upward.
void TfrmBaseGene::PackDateRange(const std::string& fromText, const std::string& toText, int index,
                                 Variant& values) {
  std::string from = ToStorageDate(fromText);
  std::string to = ToStorageDate(toText);
  if (!from.empty() && !to.empty() && UpperCase(from) > UpperCase(to)) std::swap(from, to);
  values[index] = Variant::ArrayOf({Variant(RangeMark), Variant(from), Variant(to)});
}
