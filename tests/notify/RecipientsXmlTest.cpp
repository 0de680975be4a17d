/*
 * Checks TRecipientsXml against exact texts. Write emits a GB2312 declaration, then a Root element
 * holding one numbered R element per recipient that has an ID. Write answers "N" when nothing is
 * left to write. Read accepts several shapes of list and answers an empty list for "N", empty or
 * damaged text. Write throws EXmlError for text that XML cannot hold.
 */
#include "TRecipientsXml.h"

#include <gtest/gtest.h>

#include "EXmlError.h"

namespace {

using List = std::vector<TRecipient>;

// Lets gtest print a TRecipient in failure messages, with the fields in the same order as the
// braced lists below.
void PrintTo(const TRecipient& r, std::ostream* out) {
  *out << "{" << r.ID << "," << r.Name << "," << r.Mob << "," << r.Mail << "," << r.Type << "," << r.Msg << "}";
}

constexpr const char* Head = R"(<?xml version="1.0" encoding="GB2312"?>)";

TEST(RecipientsXmlTest, WritesAttributesInOrderAndOnlyWhenGiven) {
  // The third recipient has no ID and is skipped without using up a number, so u03 becomes R3. u02
  // shows that Name is written even when empty, while Mob, Mail and Type appear only when
  // non-empty.
  const List recipients{
      {"u01", "张三", "13900000000", "zs@example.com", "1", "YNY"},
      {"u02", "", "", "", "", "NNN"},
      {"", "without code", "", "", "5", "YYY"},
      {"u03", "A&B \"Q\" <x>", "", "c@d", "5", "YNN"},
  };
  // The expected text shows &, quotes, < and > escaped inside attribute values, while the Chinese
  // name passes through as it is.
  EXPECT_EQ(TRecipientsXml::Write(recipients),
            std::string(Head) +
                R"(<Root><R1 ID="u01" Name="张三" Mob="13900000000" Mail="zs@example.com" Type="1" Msg="YNY"/>)"
                R"(<R2 ID="u02" Name="" Msg="NNN"/>)"
                R"(<R3 ID="u03" Name="A&amp;B &quot;Q&quot; &lt;x&gt;" Mail="c@d" Type="5" Msg="YNN"/></Root>)");
  // An empty list and a list whose only recipient lacks an ID both come out as the single letter
  // "N", which Read turns back into an empty list.
  EXPECT_EQ(TRecipientsXml::Write({}), "N");
  EXPECT_EQ(TRecipientsXml::Write({{"", "name only", "", "", "", "YNN"}}), "N");
}

TEST(RecipientsXmlTest, WhatIsWrittenReadsBackWhole) {
  const List recipients{{"u01", "张三", "139", "", "1", "YNY"}, {"u02", "李四", "", "l@x", "", "NNN"},
                        {"u03", "A&B", "", "", "5", "NYN"}};
  // Compares whole recipient lists with ==, so every field, Mob, Mail, Type and Msg included, must
  // survive the round trip.
  EXPECT_EQ(TRecipientsXml::Read(TRecipientsXml::Write(recipients)), recipients);
}

TEST(RecipientsXmlTest, ReadsListsOfEveryShape) {
  struct TCase {
    const char* Name;
    std::string Xml;
    List Expected;
  } cases[] = {
      {"the default list of a newly ticked box",
       std::string(Head) + R"(<Root><R1 ID="u01" Name="" Type="5" Msg="YNN"/></Root>)",
       {{"u01", "", "", "", "5", "YNN"}}},
      {"numbering with gaps, as written by rows 1 and 3",
       std::string(Head) + R"(<Root><R1 ID="a" Name="A" Msg="YNN"/><R3 ID="c" Name="C" Msg="NNY"/></Root>)",
       {{"a", "A", "", "", "", "YNN"}, {"c", "C", "", "", "", "NNY"}}},
      {"an older version's list: indented, without type and switches, other elements between",
       "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Root>\r\n  <R1 ID=\"a\" Name=\"甲\"/>\r\n  <!-- note -->\r\n"
       "  <Other ID=\"x\"/>\r\n  <R2 ID=\"b\" Mob=\"1\"/>\r\n</Root>\r\n",
       {{"a", "甲", "", "", "", ""}, {"b", "", "1", "", "", ""}}},
      {"no declaration", R"(<Root><R1 ID="a" Msg="Y"/></Root>)", {{"a", "", "", "", "", "Y"}}},
      {"the empty list", "N", {}},
      {"an empty text", "", {}},
      {"damaged XML", std::string(Head) + R"(<Root><R1 ID="a")", {}},
      {"a root without recipients", std::string(Head) + "<Root/>", {}},
  };
  // Each case's Name is streamed into the failure message to show which shape failed.
  for (const TCase& c : cases) EXPECT_EQ(TRecipientsXml::Read(c.Xml), c.Expected) << c.Name;
}

TEST(RecipientsXmlTest, TextXmlCannotHoldIsRefused) {
  // BEL (0x07) is a control character that XML 1.0 text cannot contain, so Write refuses it
  // instead of producing unreadable output.
  EXPECT_THROW(TRecipientsXml::Write({{"u01", std::string("bell\x07"), "", "", "", "YNN"}}), EXmlError);
}

}  // namespace
