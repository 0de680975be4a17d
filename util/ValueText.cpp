/*
 * Thin wrappers over the Variant, text and system routines, plus a fixed table mapping English
 * button names to local captions.
 */
#include "ValueText.h"

#include <array>
#include <utility>

#include "SystemInfo.h"
#include "Text.h"

Variant IfThenVar(bool flag, const Variant& a, const Variant& b) { return flag ? a : b; }

bool VarIsBlank(const Variant& value) { return value.Deref().IsBlank(); }

double StrToFloatDefault(std::string_view text, double fallback) {
  double value = 0;
  // value is used only when the parse succeeds, so "abc" with fallback 0.5 gives 0.5.
  return TryStrToFloat(text, value) ? value : fallback;
}

bool IsLocalHostAddr(std::string_view address) { return address == "127.0.0.1"; }

std::string GetTempDirectory() { return TempFolder(); }

std::string LocalButtonCaption(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> captions{{
      {"Yes", "是(&Y)"},
      {"No", "否(&N)"},
      {"OK", "确定"},
      {"Cancel", "取消"},
      {"Abort", "中断(&A)"},
      {"Retry", "重试(&R)"},
      {"Ignore", "忽略(&I)"},
      {"All", "全部(&A)"},
      {"NoToAll", "全否(&o)"},
      {"YesToAll", "全是(&A)"},
      {"Help", "帮助(&H)"},
  }};
  // Linear search with a case-sensitive comparison, so "yes" is returned unchanged.
  for (const auto& [english, caption] : captions)
    if (english == name) return std::string(caption);
  return std::string(name);
}
