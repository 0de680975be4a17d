#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodePage.h"

using namespace std::string_literals;

namespace {

TEST(CodePage, BytesAndCharactersOfSingleByteCodePages) {
  struct Case {
    int CodePage;
    std::string Bytes;
    std::string Text;
  };
  const Case cases[] = {
      // The classic 437 table maps control bytes to the code points of the same number.
      {437, "\x1A\x1C\x7F"s, "\x1A\x1C\x7F"s},
      {437, "\x00\x1B\x1D"s, "\x00\x1B\x1D"s},
      {437, "\x82\xE9"s, "éΘ"s},
      // An English installation's ANSI bytes.
      {1252, "\xE9\x80"s, "é€"s},
      {1252, "\x1A\x7F"s, "\x1A\x7F"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCodePage(c.Bytes, c.CodePage), c.Text) << c.CodePage << " " << c.Text;
    EXPECT_EQ(EncodeCodePage(c.Text, c.CodePage), c.Bytes) << c.CodePage << " " << c.Text;
  }
  // Characters the code page lacks become "?".
  EXPECT_EQ(EncodeCodePage("a€", 437), "a?");
}

}  // namespace

// The UTF-8 check without converting accepts exactly what the conversion accepts: every sequence of
// one and two bytes, and the sequences of three and four bytes around every boundary of their ranges.
TEST(CodePage, Utf8CheckAgreesWithTheConversion) {
  auto converts = [](const std::string& bytes) {
    try {
      Utf8ToUtf16(bytes);
      return true;
    } catch (const ECodePageError&) {
      return false;
    }
  };
  std::vector<std::string> samples;
  for (int a = 0; a < 256; ++a) {
    samples.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) samples.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  const int edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  for (int lead = 0xE0; lead <= 0xF7; ++lead)
    for (int second : edges)
      for (int third : edges) {
        std::string three{static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)};
        samples.push_back(three);
        for (int fourth : edges) samples.push_back(three + static_cast<char>(fourth));
      }
  for (const char* text : {"", "plain", "作業提交", "a\xF0\x9F\x98\x80z", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF"})
    samples.push_back(text);
  for (const std::string& bytes : samples) {
    std::string shown;
    for (unsigned char c : bytes) shown += std::to_string(c) + " ";
    ASSERT_EQ(IsUtf8(bytes), converts(bytes)) << shown;
  }
}
