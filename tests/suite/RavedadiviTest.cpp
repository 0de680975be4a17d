// The translator library through its C interface.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Ravedadivi.h"

namespace {

// The conversion's answer, freed by the library; nothing for NULL.
std::optional<std::string> Call(char* (*convert)(const char*), const char* text) {
  std::unique_ptr<char, void (*)(char*)> answer(convert(text), RavedadiviFree);
  if (!answer) return std::nullopt;
  return std::string(answer.get());
}

}  // namespace

TEST(RavedadiviTest, ConvertsSimplifiedAndTraditionalBothWays) {
  struct Case {
    const char* Simplified;
    const char* Traditional;
  };
  const Case cases[] = {
      {"简体中文", "簡體中文"},
      // Phrases decide the character: 发 is 髮 in "hair" and 發 in "develop", 干 is 乾 in "dry".
      {"头发发展", "頭髮發展"},
      {"干燥的头发", "乾燥的頭髮"},
      // Latin text and the field separators of delimited texts pass unchanged.
      {"ZELR07C \x01组合单\x04审核", "ZELR07C \x01組合單\x04審核"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Simplified);
    EXPECT_EQ(Call(GBtoBIG5, c.Simplified), c.Traditional);
    EXPECT_EQ(Call(BIG5toGB, c.Traditional), c.Simplified);
  }
}

TEST(RavedadiviTest, NullOrInvalidTextAnswersNull) {
  for (auto convert : {GBtoBIG5, BIG5toGB}) {
    EXPECT_EQ(Call(convert, nullptr), std::nullopt);
    EXPECT_EQ(Call(convert, "\xff\xfe\xe4"), std::nullopt);
  }
  RavedadiviFree(nullptr);
}

TEST(RavedadiviTest, ThreadsConvertAtTheSameTime) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 100; ++i) {
        if (Call(GBtoBIG5, "鼠标和软件") != "鼠標和軟件") ++wrong[t];
        if (Call(BIG5toGB, "頭髮發展") != "头发发展") ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
