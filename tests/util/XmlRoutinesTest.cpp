/*
 * Tests the XML helpers: NormalizeXmlText, which completes a document's prolog; LoadForeignXml,
 * which normalizes and then parses; and SelectOrAddNode with the attribute helpers, which find,
 * append and edit elements. The cases show which parts of a prolog are recognised without regard
 * to case, and where added text is placed.
 */
#include "XmlRoutines.h"

#include <gtest/gtest.h>

namespace {

// The document type that normalizing adds. It declares the entity stdd as the escaped text
// "&amp;stdd;", so a foreign "&stdd;" parses back to the literal characters "&stdd;".
const std::string Type = "<!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">]>";

TEST(XmlRoutinesTest, NormalizeAddsWhatIsMissing) {
  // GB2312 is added only when the declaration names no encoding, and Type only when no document
  // type comes before the root element. Case is ignored when looking for "xml", "encoding" and
  // "doctype".
  const std::pair<std::string, std::string> cases[] = {
      {"<Root/>", "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + Type + "<Root/>"},
      {"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + Type + "<a/>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Type + "<a/>"},
      {"<?xml version=\"1.0\"?><!DOCTYPE a><a/>", "<?xml version=\"1.0\" encoding=\"GB2312\"?><!DOCTYPE a><a/>"},
      {"<!doctype a><a/>", "<?xml version=\"1.0\" encoding=\"GB2312\"?><!doctype a><a/>"},
      {"<?XML version=\"1.0\" ENCODING=\"gb2312\"?><!DocType a><a/>", "<?XML version=\"1.0\" ENCODING=\"gb2312\"?><!DocType a><a/>"},
      // A declaration over several lines, or with more in it, gets its encoding after the version.
      {"<?xml version=\"1.0\"\r\n?>\r\n<a/>", "<?xml version=\"1.0\" encoding=\"GB2312\"\r\n?>" + Type + "\r\n<a/>"},
      {"<?xml version='1.0' standalone=\"yes\"?><a/>",
       "<?xml version='1.0' encoding=\"GB2312\" standalone=\"yes\"?>" + Type + "<a/>"},
      // A document type is one before the root element, not text inside it.
      {"<a><![CDATA[<!DOCTYPE x>]]></a>", "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + Type + "<a><![CDATA[<!DOCTYPE x>]]></a>"},
      // An unclosed declaration is left as it is: it cannot be completed, and does not parse.
      {"<?xml version=\"1.0\"", "<?xml version=\"1.0\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormalizeXmlText(text), expected) << text;
  std::string complete = "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + Type + "<a/>";
  // Normalizing is idempotent: a complete prolog comes back unchanged.
  EXPECT_EQ(NormalizeXmlText(complete), complete);
}

TEST(XmlRoutinesTest, ForeignTextParsesWithItsLiteralEntity) {
  const char* texts[] = {
      "<Root><R1 Name=\"A&stdd;B\">x&stdd;</R1></Root>",
      "<?xml version=\"1.0\"?>\r\n<Root><R1 Name=\"A&stdd;B\">x&stdd;</R1></Root>",
      "<?xml version=\"1.0\"\r\n   standalone=\"yes\"?><Root><R1 Name=\"A&stdd;B\">x&stdd;</R1></Root>",
  };
  for (const char* text : texts) {
    XmlDocument document = LoadForeignXml(text);
    // All three texts parse only because the added document type defines stdd.
    ASSERT_TRUE(document.Root()) << text << ": " << document.ParseError().Reason;
    XmlNode r1 = SelectOrAddNode(document.Root(), "R1", false);
    EXPECT_EQ(GetAttributeText(r1, "Name"), "A&stdd;B");
    EXPECT_EQ(r1.Text(), "x&stdd;");
  }
  EXPECT_FALSE(LoadForeignXml("not xml at all").Root());
  // Plain loading adds nothing, so an unclosed element gives no root.
  EXPECT_FALSE(LoadXmlText("<a>").Root());
}

TEST(XmlRoutinesTest, SelectOrAddFindsOrAppends) {
  XmlDocument document = LoadXmlText("<Root><R1 ID=\"u1\"/><R2/></Root>");
  XmlNode root = document.Root();
  EXPECT_EQ(GetAttributeText(SelectOrAddNode(root, "R1", false), "ID"), "u1");
  // An XPath-like predicate works as well. With add set, a match is still returned and no copy is
  // appended.
  EXPECT_EQ(GetAttributeText(SelectOrAddNode(root, "R1[@ID='u1']", true), "ID"), "u1");
  EXPECT_FALSE(SelectOrAddNode(root, "R3", false));
  XmlNode r3 = SelectOrAddNode(root, "R3", true);
  ASSERT_TRUE(r3);
  SetAttributeText(r3, "Name", "王");
  // Setting an attribute again overwrites it instead of adding a second one, as the serialized XML
  // below shows.
  SetAttributeText(r3, "Name", "李");
  EXPECT_EQ(GetAttributeText(r3, "Missing"), "");
  EXPECT_EQ(root.Xml(), "<Root><R1 ID=\"u1\"/><R2/><R3 Name=\"李\"/></Root>");
  // A second call finds the element it appended, so repeated calls do not duplicate it.
  EXPECT_EQ(SelectOrAddNode(root, "R3", true), r3);
  // A malformed path throws; it does not answer an empty node.
  EXPECT_ANY_THROW(SelectOrAddNode(root, "R4[", true));

  XmlDocument empty = NewXmlDocument();
  EXPECT_FALSE(empty.Root());
}

}  // namespace
