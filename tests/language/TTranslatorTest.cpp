// The translator over the real translator library, and its two load failures.
#include <gtest/gtest.h>

#include <string>

#include "TTranslator.h"
#include "TestFolders.h"

using namespace std::string_literals;

TEST(TTranslatorTest, ConvertsBothWaysThroughTheLibrary) {
  TTranslator translator;  // libRavedadivi.so lies next to the test program
  EXPECT_EQ(translator.ToBig5("简体中文"), "簡體中文");
  EXPECT_EQ(translator.ToGB("簡體中文"), "简体中文");
  EXPECT_EQ(translator.ToBig5("干燥的头发"), "乾燥的頭髮");
  EXPECT_EQ(translator.ToGB("乾燥的頭髮"), "干燥的头发");
  EXPECT_EQ(translator.ToBig5(""), "");
  EXPECT_EQ(translator.ToGB(""), "");
}

// The s suffix keeps the embedded NUL characters in the string, so this checks that the text after
// each NUL is converted too.
TEST(TTranslatorTest, TextAfterANulCharacterIsConvertedToo) {
  TTranslator translator;
  EXPECT_EQ(translator.ToBig5("组合单\0审核\0"s), "組合單\0審核\0"s);
}

TEST(TTranslatorTest, TextTheLibraryCannotConvertRaises) {
  TTranslator translator;
  // These two bytes are not text the library converts, so ToBig5 throws ETranslatorError instead
  // of returning a result.
  EXPECT_THROW(translator.ToBig5("\xff\xfe"), ETranslatorError);
}

// An empty folder gives the constructor no library to load, and the message it raises names the
// library with a .dll suffix.
TEST(TTranslatorTest, MissingLibraryRaisesWithTheSuiteName) {
  ScopedTempDir emptyFolder;
  try {
    TTranslator translator(emptyFolder.Path());
    FAIL() << "no error";
  } catch (const ETranslatorError& e) {
    EXPECT_STREQ(e.what(), "Load Library Ravedadivi.dll Error!");
  }
}

TEST(TTranslatorTest, LibraryLackingAnExportRaises) {
  // Each of the two build-time folders holds a library lacking one export, and both failures raise
  // the same message.
  for (const char* folder : {KW_TRANSLATOR_WITHOUT_BIG5TOGB, KW_TRANSLATOR_WITHOUT_FREE}) {
    SCOPED_TRACE(folder);
    try {
      TTranslator translator(folder);
      FAIL() << "no error";
    } catch (const ETranslatorError& e) {
      EXPECT_STREQ(e.what(), "Get Library Procedure Address Error!");
    }
  }
}
