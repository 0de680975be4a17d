// Selecting, reading, building and writing out nodes.
#include <gtest/gtest.h>

#include <string>

#include "EXmlError.h"
#include "XmlDocument.h"

namespace {

// Shaped like a language file: elements named after components, messages under their
// identifiers, a component named twice.
const char* const LanguageFile = R"(<?xml version="1.0" encoding="GB2312"?>
<TfrmBaseGene Caption="基本">
  <Panel1>
    <btnOK Caption="确定" Hint="按下"/>
  </Panel1>
  <btnOK Caption="第二个"/>
  <sOption Msg="选项"/>
  <sEmpty Msg=""/>
  <sNoMsg/>
</TfrmBaseGene>)";

// Each test gets a fresh parse of LanguageFile.
class XmlNodeTest : public ::testing::Test {
 protected:
  XmlDocument FDocument = XmlDocument::Parse(LanguageFile);
};

}  // namespace

TEST_F(XmlNodeTest, SelectsElementsAndAttributesInDocumentOrder) {
  // Both btnOK elements are found in document order, the one under Panel1 first, and
  // SelectSingleNode returns that same first one.
  std::vector<XmlNode> buttons = FDocument.SelectNodes("//btnOK");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0], FDocument.SelectSingleNode("//btnOK"));
  EXPECT_EQ(buttons[0].Attribute("Caption"), "确定");
  EXPECT_EQ(buttons[1].Attribute("Caption"), "第二个");

  // An attribute path gives an attribute node whose Text is the value. An empty value still gives
  // a node, while a missing attribute gives a null node that tests false.
  XmlNode message = FDocument.SelectSingleNode("//sOption/@Msg");
  ASSERT_TRUE(message);
  EXPECT_EQ(message.Kind(), XmlNodeKind::Attribute);
  EXPECT_EQ(message.Name(), "Msg");
  EXPECT_EQ(message.Text(), "选项");
  XmlNode empty = FDocument.SelectSingleNode("//sEmpty/@Msg");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty.Text(), "");
  EXPECT_FALSE(FDocument.SelectSingleNode("//sNoMsg/@Msg"));
  EXPECT_TRUE(FDocument.SelectNodes("//btnCancel").empty());
}

TEST_F(XmlNodeTest, SelectionFromANodeIsRelativeToIt) {
  XmlNode panel = FDocument.SelectSingleNode("//Panel1");
  EXPECT_EQ(panel.SelectNodes("btnOK").size(), 1u);
  // A leading // searches the whole document even when called on a node, so both buttons come
  // back; a bare name searches only the node's children.
  EXPECT_EQ(panel.SelectNodes("//btnOK").size(), 2u);
  EXPECT_EQ(panel.SelectSingleNode("..").Name(), "TfrmBaseGene");
}

TEST_F(XmlNodeTest, ReadsNamesAttributesAndChildren) {
  XmlNode root = FDocument.Root();
  EXPECT_EQ(root.Kind(), XmlNodeKind::Element);
  EXPECT_EQ(root.Name(), "TfrmBaseGene");
  XmlNode button = root.SelectSingleNode("Panel1/btnOK");
  // Attributes come back in the order they are written in the element.
  std::vector<XmlNode> attributes = button.Attributes();
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].Name(), "Caption");
  EXPECT_EQ(attributes[1].Name(), "Hint");
  EXPECT_EQ(button.AttributeNode("Hint"), attributes[1]);
  EXPECT_EQ(button.Attribute("Missing"), std::nullopt);

  std::vector<std::string> elements;
  // Only element children are kept, which gives the five elements in written order, the second
  // btnOK included.
  for (const XmlNode& child : root.Children())
    if (child.Kind() == XmlNodeKind::Element) elements.push_back(child.Name());
  EXPECT_EQ(elements, (std::vector<std::string>{"Panel1", "btnOK", "sOption", "sEmpty", "sNoMsg"}));
}

TEST_F(XmlNodeTest, ExpressionsThatSelectNoNodesRaise) {
  // A malformed path, an expression that yields a number instead of nodes, and any use of a
  // default-constructed null node all throw EXmlError.
  EXPECT_THROW(FDocument.SelectNodes("//["), EXmlError);
  EXPECT_THROW(FDocument.SelectNodes("count(//btnOK)"), EXmlError);
  EXPECT_THROW(XmlNode().SelectNodes("*"), EXmlError);
  EXPECT_THROW(XmlNode().Text(), EXmlError);
}

// The recipients list is built this way and sent as the root element's text.
TEST(XmlBuildTest, BuiltElementsWriteOutWithoutAddedSpaceAndReadBack) {
  XmlDocument document = XmlDocument::Parse(R"(<?xml version="1.0" encoding="GB2312"?><Root/>)");
  XmlNode row = document.Root().AppendElement("R1");
  row.SetAttribute("ID", "u1");
  row.SetAttribute("Name", "王<&\">'\n");
  row.SetAttribute("Type", "5");
  // Setting ID again replaces its value and keeps its first position, as ID="u2" in the output
  // shows.
  row.SetAttribute("ID", "u2");
  document.Root().AppendElement("R2").SetText("a<b&c");

  // A node's Xml carries no declaration and no added indentation.
  std::string xml = document.Root().Xml();
  // <, &, " and > are escaped and the newline is written as &#10;, while the apostrophe stays as
  // it is inside double quotes.
  EXPECT_EQ(xml, "<Root><R1 ID=\"u2\" Name=\"王&lt;&amp;&quot;&gt;'&#10;\" Type=\"5\"/><R2>a&lt;b&amp;c</R2></Root>");
  // Parsing the output again gives back the exact texts, so the escaping reverses cleanly.
  XmlDocument again = XmlDocument::Parse(xml);
  EXPECT_EQ(again.SelectSingleNode("//R1").Attribute("Name"), "王<&\">'\n");
  EXPECT_EQ(again.SelectSingleNode("//R2").Text(), "a<b&c");
  EXPECT_EQ(row.AttributeNode("Type").Xml(), "Type=\"5\"");
}

TEST(XmlBuildTest, SettingTextReplacesAnElementsChildrenAndAnAttributesValue) {
  XmlDocument document = XmlDocument::Parse("<a x=\"1\"><b/>old<c/></a>");
  XmlNode root = document.Root();
  root.AttributeNode("x").SetText("2");
  // SetText on an element drops both child elements and the old text.
  root.SetText("new");
  EXPECT_EQ(root.Xml(), "<a x=\"2\">new</a>");
}

TEST(XmlBuildTest, NewDocumentWritesUtf8Declaration) {
  // A default-constructed document has no root until CreateRoot is called, and a second CreateRoot
  // throws.
  XmlDocument document;
  EXPECT_FALSE(document.Root());
  document.CreateRoot("Root").SetAttribute("Name", "简体");
  // Writes a UTF-8 declaration and a trailing newline, with the Chinese value kept as raw UTF-8
  // rather than character references.
  EXPECT_EQ(document.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Name=\"简体\"/>\n");
  EXPECT_THROW(document.CreateRoot("Other"), EXmlError);
}

TEST(XmlBuildTest, NamesAndTextsXmlCannotHoldAreRefusedAndChangeNothing) {
  XmlDocument document = XmlDocument::Parse("<a/>");
  XmlNode root = document.Root();
  // Names that start with a digit, hold a space or "<", or are empty are refused.
  for (std::string name : {"1abc", "a b", "", "a<b"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(root.AppendElement(name), EXmlError);
    EXPECT_THROW(root.SetAttribute(name, "v"), EXmlError);
  }
  // Characters 1 to 5 separate fields in delimited texts; they cannot travel in XML 1.0.
  for (std::string text : {std::string("\x01"), std::string("\xff"), std::string("a\0b", 3), std::string("\xe4\xb8")}) {
    // A lone byte that is not valid UTF-8, an embedded NUL and a cut-off three-byte sequence are
    // refused as well.
    EXPECT_THROW(root.SetAttribute("v", text), EXmlError);
    EXPECT_THROW(root.SetText(text), EXmlError);
  }
  // Every refused call left the element as it was.
  EXPECT_EQ(root.Xml(), "<a/>");
  // No attribute v was ever added, because each SetAttribute above threw.
  EXPECT_THROW(root.AttributeNode("v").SetText("x"), EXmlError);  // null node
}
