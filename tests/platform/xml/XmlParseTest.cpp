// Parsing texts and files: which encoding is used, and what a failed parse leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "TestFolders.h"
#include "XmlDocument.h"

namespace {

// The text in UTF-16 with a byte-order mark, as bytes.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  // The byte-order mark goes first, so a reader can tell the order of each unit's two bytes before
  // any character arrives.
  std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (char16_t unit : text) {
    // Each unit is split into its top and bottom eight bits. For example '<' (0x003C) gives high
    // 0x00 and low 0x3C, written 00 3C big-endian and 3C 00 little-endian. Characters outside the
    // basic plane are already two surrogate units in a u16string_view, and each unit is split the
    // same way.
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xff);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// These ASSERTs leave only this helper on failure, and the calling loop goes on to the next case.
// This keeps the attribute and text checks from running on a document that has no root, and a
// failed parse prints its reason.
void ExpectAttributeAndText(const XmlDocument& document, const std::string& attribute, const std::string& text) {
  ASSERT_FALSE(document.ParseError().Failed()) << document.ParseError().Reason;
  ASSERT_TRUE(document.Root());
  EXPECT_EQ(document.Root().Attribute("t"), attribute);
  EXPECT_EQ(document.Root().Text(), text);
}

}  // namespace

// Parse takes the text itself, so it is read as UTF-8 whether the declaration names GB2312, Big5
// or UTF-16. The empty first declaration is the baseline.
TEST(XmlParseTest, TextIsUtf8WhateverItsDeclarationSays) {
  for (const char* declaration : {"", "<?xml version=\"1.0\" encoding=\"GB2312\"?>",
                                  "<?xml version=\"1.0\" encoding=\"big5\"?>",
                                  "<?xml version='1.0' encoding='UTF-16'?>"}) {
    // Labels failures with the declaration; the baseline case shows an empty trace.
    SCOPED_TRACE(declaration);
    ExpectAttributeAndText(XmlDocument::Parse(std::string(declaration) + "<a t=\"简体\">中文</a>"), "简体", "中文");
  }
}

// Load, unlike Parse, works from file bytes. It must pick the decoding from the declaration or,
// for the UTF-16 cases, from the byte-order mark that Utf16 writes. The expected values are UTF-8
// text.
TEST(XmlParseTest, FilesAreDecodedByTheirDeclaration) {
  struct Case {
    const char* Label;
    std::string Bytes;
    const char* Attribute;
    const char* Text;
  };
  const Case cases[] = {
      {"GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?><a t=\"\xbc\xf2\xcc\xe5\">\xd6\xd0\xce\xc4</a>", "简体",
       "中文"},
      // Files written as "GB2312" on Chinese systems hold GBK: traditional characters included.
      {"GB2312 holding GBK", "<?xml version=\"1.0\" encoding=\"gb2312\"?><a t=\"\xba\x86\xf3\x77\">x</a>", "簡體", "x"},
      {"GBK", "<?xml version=\"1.0\" encoding=\"GBK\"?><a t=\"\xba\x86\xf3\x77\">\xd6\xd0</a>", "簡體", "中"},
      // 許 ends in 0x5C, the byte of a backslash.
      {"Big5", "<?xml version=\"1.0\" encoding=\"Big5\"?><a t=\"\xc2\xb2\xc5\xe9\">\xb3\x5c\xa4\xa4</a>", "簡體",
       "許中"},
      {"UTF-8 without declaration", "<a t=\"简体\">中文</a>", "简体", "中文"},
      {"UTF-16LE", Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a t=\"簡體\">中文</a>", false), "簡體", "中文"},
      {"UTF-16BE", Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a t=\"簡體\">中文</a>", true), "簡體", "中文"},
  };
  // Every case writes the same name into this one folder, replacing the previous case's file. The
  // path that Write gives back is what Load opens.
  ScopedTempDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    ExpectAttributeAndText(XmlDocument::Load(folder.Write("case.xml", c.Bytes)), c.Attribute, c.Text);
  }
}

TEST(XmlParseTest, MalformedTextGivesDocumentWithoutRootAndTheReason) {
  struct Case {
    std::string Text;
    const char* ReasonPart;
    int Line;
  };
  const Case cases[] = {
      {"<a>\n<b></a>", "mismatch", 2},
      {"", "empty", 0},
      {"just words", "Start tag expected", 1},
      {"<a>\xff</a>", "UTF-8", 1},
      {"<a/><b/>", "Extra content", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    XmlDocument document = XmlDocument::Parse(c.Text);
    EXPECT_FALSE(document.Root());
    // A code above zero is what marks the failure here, next to the missing root.
    EXPECT_GT(document.ParseError().Code, 0);
    EXPECT_NE(document.ParseError().Reason.find(c.ReasonPart), std::string::npos) << document.ParseError().Reason;
    EXPECT_EQ(document.ParseError().Line, c.Line);
  }
}

// A failed parse still leaves a document that can take a new root and children. The root's Xml
// writes a childless element in its self-closing form.
TEST(XmlParseTest, FailedDocumentCanStillBeBuilt) {
  XmlDocument document = XmlDocument::Parse("<a>");
  ASSERT_TRUE(document.ParseError().Failed());
  document.CreateRoot("Root").AppendElement("R1");
  EXPECT_EQ(document.Root().Xml(), "<Root><R1/></Root>");
}

// A file that does not exist gives the Unreadable code instead of a parse code. Its reason must
// carry the file name.
TEST(XmlParseTest, MissingFileIsUnreadable) {
  ScopedTempDir folder;
  XmlDocument document = XmlDocument::Load(folder.Path() + "none.Lng");
  EXPECT_FALSE(document.Root());
  EXPECT_EQ(document.ParseError().Code, XmlParseError::Unreadable);
  EXPECT_NE(document.ParseError().Reason.find("none.Lng"), std::string::npos);
}
