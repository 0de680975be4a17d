// language_bench: what converting a request from simplified to traditional Chinese costs through
// the code converter (ConvertVariant over nested variant arrays, the translator library loaded by
// name), against raw OpenCC converting the same texts with the same configuration in the same run.
//
//   language_bench [rounds]      (default 9; each round times both, interleaved)
//
// Prints the best time of each and their ratio.
#include <opencc/SimpleConverter.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TCodeConverter.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int StringCount = 10000;

const char* const Phrases[] = {
    "组合单", "审核状态：已审核", "成品仓库", "物料名称：六角螺丝钉", "组合日期从", "单据日期至",
    "显示成本金额", "按组合单号排序", "页尾签核：制表人", "备注：月底盘点后重新组合", "华东区销售部",
    "选择条件信息", "环境设置", "后台处理", "开启报表失败",
};

// The i-th text: a phrase with a number, or (one in ten) a number on its own.
Variant Element(int i) {
  if (i % 10 == 7) return (i % 20 == 7) ? Variant(int32_t{20240000 + i}) : Variant(i * 1.25);
  return Variant(std::string(Phrases[i % std::size(Phrases)]) + std::to_string(i));
}

// A request of StringCount texts: a one-dimensional part with ranges nested in it, and a
// two-dimensional part.
Variant MakeRequest() {
  const int listCount = StringCount / 2;         // texts in the one-dimensional part
  const int rangeCount = listCount / 4;          // of which in nested ranges of 2 texts
  const int plainCount = listCount - 2 * rangeCount;
  const int gridColumns = (StringCount - listCount) / 5;
  Variant list = Variant::Array(0, plainCount + rangeCount - 1);
  int next = 0;
  for (int i = 0; i < plainCount; ++i) list.Put(i, Element(next++));
  for (int i = 0; i < rangeCount; ++i) {
    Variant begin = Element(next++);
    Variant end = Element(next++);
    list.Put(plainCount + i, Variant::ArrayOf({begin, end}));
  }
  Variant grid = Variant::Array2(0, 4, 0, gridColumns - 1);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < gridColumns; ++j) grid.Put(i, j, Element(next++));
  return Variant::ArrayOf({list, grid});
}

// The texts of the request, in any order: what raw OpenCC is given.
void CollectTexts(const Variant& value, std::vector<std::string>& texts) {
  if (!value.IsArray()) {
    texts.push_back(value.ToString());
    return;
  }
  if (value.DimCount() == 1) {
    for (int i = value.LowBound(1); i <= value.HighBound(1); ++i) CollectTexts(value.At(i), texts);
    return;
  }
  for (int i = value.LowBound(1); i <= value.HighBound(1); ++i)
    for (int j = value.LowBound(2); j <= value.HighBound(2); ++j) CollectTexts(value.At(i, j), texts);
}

template <class F>
double Seconds(F&& work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  // A traditional-Chinese interface on a GB database, with no installation: the system code page
  // decides, and no settings of this machine are read.
  setenv("KW_SYSTEM_CODEPAGE", "950", 1);
  setenv("KW_REGISTRY_FILE", (std::filesystem::temp_directory_path() / "language_bench_no_registry.reg").c_str(), 1);

  TObjectPtr<TCodeConverter> converter(new TCodeConverter(nullptr));
  opencc::SimpleConverter raw("s2tw.json");
  Variant request = MakeRequest();
  std::vector<std::string> texts;
  CollectTexts(request, texts);

  // Both load their dictionaries and warm their caches first; the outputs must agree.
  std::vector<std::string> converted;
  CollectTexts(converter->ConvertVariant(ckGBToBig5, request), converted);
  for (size_t i = 0; i < texts.size(); ++i)
    if (converted[i] != raw.Convert(texts[i])) {
      std::fprintf(stderr, "language_bench: text %zu differs from OpenCC's\n", i);
      return 1;
    }

  double bestVariant = 1e9;
  double bestRaw = 1e9;
  size_t sink = 0;
  for (int round = 0; round < rounds; ++round) {
    bestRaw = std::min(bestRaw, Seconds([&] {
                         for (const std::string& text : texts) sink += raw.Convert(text).size();
                       }));
    bestVariant = std::min(bestVariant, Seconds([&] {
                             Variant result = converter->ConvertVariant(ckGBToBig5, request);
                             sink += result.DimCount();
                           }));
  }
  std::printf("texts: %zu (one- and two-dimensional arrays, nested ranges, numbers among them)\n", texts.size());
  std::printf("raw OpenCC s2tw:            %8.2f ms\n", bestRaw * 1e3);
  std::printf("ConvertVariant GB -> Big5:  %8.2f ms\n", bestVariant * 1e3);
  std::printf("ratio: %.3f (goal <= 1.2)\n", bestVariant / bestRaw);
  return sink == 0 ? 1 : 0;
}
