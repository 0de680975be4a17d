#include <gtest/gtest.h>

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
