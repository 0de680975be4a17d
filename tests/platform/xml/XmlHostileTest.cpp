// Outside XML that tries to read local files, to blow up in memory or to be too large.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "TestFolders.h"
#include "XmlDocument.h"

namespace {

const std::string Secret = "TOPSECRET-7f3a";

// Nothing of the secret may reach the document, its texts or the parse error.
void ExpectNoSecret(const XmlDocument& document) {
  EXPECT_EQ(document.Xml().find(Secret), std::string::npos);
  EXPECT_EQ(document.ParseError().Reason.find(Secret), std::string::npos);
  for (const XmlNode& node : document.SelectNodes("//node()|//@*"))
    EXPECT_EQ(node.Text().find(Secret), std::string::npos) << node.Name();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Ten entities, each referring ten times to the one before.
std::string BillionLaughs() {
  std::string xml = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    xml += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) xml += "&lol" + std::to_string(i - 1) + ";";
    xml += "\">";
  }
  return xml + "]><lolz>&lol9;</lolz>";
}

// One entity referred to many times: no nesting, but each expansion copies the text before it.
std::string ManyReferences(std::size_t entitySize, int references) {
  std::string xml = "<!DOCTYPE q [<!ENTITY e \"" + std::string(entitySize, 'x') + "\">]><q>";
  for (int i = 0; i < references; ++i) xml += "&e;";
  return xml + "</q>";
}

// An entity made of 300 references to a 1000-byte one, referred to 300 times: 90 MB of text
// from 4 kB, which libxml2's own limits let through.
std::string NestedExpansion() {
  std::string inner;
  for (int i = 0; i < 300; ++i) inner += "&a;";
  std::string xml = "<!DOCTYPE q [<!ENTITY a \"" + std::string(1000, 'x') + "\"><!ENTITY b \"" + inner + "\">]><q>";
  for (int i = 0; i < 300; ++i) xml += "&b;";
  return xml + "</q>";
}

std::string DeepNesting() {
  std::string xml;
  for (int i = 0; i < 20000; ++i) xml += "<d>";
  return xml;
}

}  // namespace

TEST(XmlHostileTest, ExternalEntitiesAndDocumentsAreNeverRead) {
  ScopedTempDir folder;
  const std::string secretFile = folder.Write("secret.txt", Secret);
  const std::string secretDtd = folder.Write("secret.dtd", "<!ENTITY s \"" + Secret + "\">");
  struct Case {
    const char* Label;
    const char* Xml;
    bool Refused;  // declares an external entity, so the whole document is refused
  };
  const Case cases[] = {
      {"general entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://SECRET\">]><a>&e;</a>", true},
      {"general entity, relative path", "<!DOCTYPE a [<!ENTITY e SYSTEM \"secret.txt\">]><a>&e;</a>", true},
      {"entity in an attribute", "<!DOCTYPE a [<!ENTITY e SYSTEM \"secret.txt\">]><a v=\"&e;\"/>", true},
      {"parameter entity", "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file://DTD\"> %p;]><a>&s;</a>", true},
      {"public identifier", "<!DOCTYPE a [<!ENTITY e PUBLIC \"-//X//Y\" \"file://SECRET\">]><a>&e;</a>", true},
      {"external DTD", "<!DOCTYPE a SYSTEM \"file://DTD\"><a>&s;</a>", false},
      {"XInclude",
       "<a xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"file://SECRET\" parse=\"text\"/></a>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    std::string xml = Replace(Replace(c.Xml, "SECRET", secretFile), "DTD", secretDtd);
    for (const XmlDocument& document : {XmlDocument::Parse(xml), XmlDocument::Load(folder.Write("doc.xml", xml))}) {
      ExpectNoSecret(document);
      if (c.Refused) {
        EXPECT_EQ(document.ParseError().Code, XmlParseError::ExternalEntity);
      }
    }
  }
}

// A foreign text gets a document type declaring "stdd" as itself before it is parsed.
TEST(XmlHostileTest, EntitiesDeclaredInsideTheDocumentExpand) {
  XmlDocument document = XmlDocument::Parse(
      "<?xml version=\"1.0\" encoding=\"GB2312\"?><!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">"
      "<!ENTITY co \"公司\">]><a n=\"&co;\">&stdd;&co;</a>");
  ASSERT_TRUE(document.Root()) << document.ParseError().Reason;
  EXPECT_EQ(document.Root().Text(), "&stdd;公司");
  EXPECT_EQ(document.Root().Attribute("n"), "公司");
}

TEST(XmlHostileTest, AmplifyingAndDeepDocumentsAreRefusedQuickly) {
  struct Case {
    const char* Label;
    std::string Xml;
  };
  const Case cases[] = {{"billion laughs", BillionLaughs()},
                        {"quadratic blowup", ManyReferences(20000, 20000)},
                        {"many references", ManyReferences(1, 200000)},
                        {"nested expansion", NestedExpansion()},
                        {"deep nesting", DeepNesting()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    auto start = std::chrono::steady_clock::now();
    XmlDocument document = XmlDocument::Parse(c.Xml);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(document.Root());
    EXPECT_TRUE(document.ParseError().Failed());
  }
}

TEST(XmlHostileTest, TextsAndFilesAboveTheLimitAreRefused) {
  XmlDocument text = XmlDocument::Parse("<a>" + std::string(XmlDocument::MaxSize, ' ') + "</a>");
  EXPECT_EQ(text.ParseError().Code, XmlParseError::TooLarge);

  ScopedTempDir folder;
  std::string fileName = folder.Write("huge.xml", "<a>");
  std::filesystem::resize_file(fileName, 100 * 1024 * 1024);  // sparse: nothing is written
  XmlDocument file = XmlDocument::Load(fileName);
  EXPECT_EQ(file.ParseError().Code, XmlParseError::TooLarge);
  EXPECT_FALSE(file.Root());
}
