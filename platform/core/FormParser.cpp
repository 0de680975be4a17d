/*
 * Recursive-descent parser that turns the tokens of a FormLexer into a FormObject tree.
 * ParseObject reads one "object/inherited/inline ... end" block and recurses for nested blocks,
 * ParseProperty reads "Name = value", and ParseValue chooses the value kind from its first token.
 * Each step pulls tokens with FLexer.Next and looks one token ahead with Peek. Every syntax error
 * goes through FLexer.Fail with the offending token's position, and Fail does not return.
 */
#include "FormParser.h"

#include "Text.h"

FormParser::FormParser(std::string_view text, std::string fileName) : FLexer(text, std::move(fileName)) {}

// A parser reads one text once, so a fresh one is built for each call.
FormObject ParseFormDescription(std::string_view text, const std::string& fileName) {
  return FormParser(text, fileName).Parse();
}

// A symbol token carries its single character in Text, so the first character identifies it.
bool FormParser::IsSymbol(const FormToken& token, char symbol) const {
  return token.TokenKind == FormToken::Kind::Symbol && token.Text[0] == symbol;
}

// Keywords are plain identifiers compared with SameText, so "Object", "END" and "end" all match.
bool FormParser::IsKeyword(const FormToken& token, std::string_view keyword) const {
  return token.TokenKind == FormToken::Kind::Ident && SameText(token.Text, keyword);
}

void FormParser::Expect(char symbol) {
  FormToken token = FLexer.Next();
  if (!IsSymbol(token, symbol)) FLexer.Fail(token.Position, std::string("'") + symbol + "' expected");
}

// Only one top-level object is allowed. Any token other than the end of text after its "end" is an
// error, reported at that token.
FormObject FormParser::Parse() {
  FormObject root = ParseObject();
  const FormToken& rest = FLexer.Peek();
  if (rest.TokenKind != FormToken::Kind::End) FLexer.Fail(rest.Position, "Text after the final 'end'");
  return root;
}

// Reads the header "object Name: TClass", or the nameless "object TClass", then an optional "[n]",
// then properties and nested objects in any mix until "end". Example: "object btnOk: TButton"
// gives Name btnOk and ClassName TButton, while "object TButton" leaves Name empty.
FormObject FormParser::ParseObject() {
  FormToken keyword = FLexer.Next();
  FormObject object;
  object.Position = keyword.Position;
  if (IsKeyword(keyword, "object"))
    object.ObjectKind = FormObject::Kind::Object;
  else if (IsKeyword(keyword, "inherited"))
    object.ObjectKind = FormObject::Kind::Inherited;
  else if (IsKeyword(keyword, "inline"))
    object.ObjectKind = FormObject::Kind::Inline;
  else
    FLexer.Fail(keyword.Position, "'object' expected");

  FormToken first = FLexer.Next();
  if (first.TokenKind != FormToken::Kind::Ident) FLexer.Fail(first.Position, "Component name or class expected");
  if (IsSymbol(FLexer.Peek(), ':')) {
    FLexer.Next();
    FormToken cls = FLexer.Next();
    if (cls.TokenKind != FormToken::Kind::Ident) FLexer.Fail(cls.Position, "Class name expected");
    object.Name = first.Text;
    object.ClassName = cls.Text;
  } else {
    object.ClassName = first.Text;
  }
  if (IsSymbol(FLexer.Peek(), '[')) {  // a creation index; the order of the text is what counts
    FLexer.Next();
    // The index is checked for form but not stored anywhere in the tree.
    FormToken index = FLexer.Next();
    if (index.TokenKind != FormToken::Kind::Integer) FLexer.Fail(index.Position, "Index expected");
    Expect(']');
  }

  // Only the three object keywords start a nested block; any other token is taken as the start of
  // a property name, so misplaced tokens are reported by ParseQualifiedName. If the text ends, the
  // error points at this object's own keyword.
  while (true) {
    const FormToken& token = FLexer.Peek();
    if (token.TokenKind == FormToken::Kind::End)
      FLexer.Fail(object.Position, "'end' of " + object.ClassName + " missing");
    if (IsKeyword(token, "end")) {
      FLexer.Next();
      return object;
    }
    if (IsKeyword(token, "object") || IsKeyword(token, "inherited") || IsKeyword(token, "inline"))
      object.Children.push_back(ParseObject());
    else
      object.Properties.push_back(ParseProperty());
  }
}

// Joins dotted parts into one name, so the tokens Font . Style give "Font.Style". FormReader
// resolves that path later.
std::string FormParser::ParseQualifiedName() {
  FormToken token = FLexer.Next();
  if (token.TokenKind != FormToken::Kind::Ident) FLexer.Fail(token.Position, "Property name expected");
  std::string name = token.Text;
  while (IsSymbol(FLexer.Peek(), '.')) {
    FLexer.Next();
    FormToken part = FLexer.Next();
    if (part.TokenKind != FormToken::Kind::Ident) FLexer.Fail(part.Position, "Name expected after '.'");
    name += "." + part.Text;
  }
  return name;
}

FormProperty FormParser::ParseProperty() {
  FormProperty property;
  // The position is taken before the name is read, so errors about the property point at its first
  // token.
  property.Position = FLexer.Peek().Position;
  property.Name = ParseQualifiedName();
  Expect('=');
  property.Value = ParseValue();
  return property;
}

// The first token picks the kind: number, string with '+' joining, dotted identifier, signed
// number, set "[a, b]", list "( ... )", collection "< item ... end >" or binary "{ hex }". List
// items recurse through ParseValue, and collection items go through ParseProperty.
FormValue FormParser::ParseValue() {
  FormToken token = FLexer.Next();
  FormValue value;
  value.Position = token.Position;
  switch (token.TokenKind) {
    case FormToken::Kind::Integer:
      value.ValueKind = FormValue::Kind::Integer;
      value.Integer = token.Integer;
      return value;
    case FormToken::Kind::Float:
      value.ValueKind = FormValue::Kind::Float;
      value.Float = token.Float;
      return value;
    case FormToken::Kind::String:
      value.ValueKind = FormValue::Kind::String;
      value.Text = token.Text;
      while (IsSymbol(FLexer.Peek(), '+')) {  // 'long' + 'text' across lines
        FLexer.Next();
        FormToken more = FLexer.Next();
        if (more.TokenKind != FormToken::Kind::String) FLexer.Fail(more.Position, "String expected after '+'");
        value.Text += more.Text;
      }
      return value;
    case FormToken::Kind::Ident:
      value.ValueKind = FormValue::Kind::Ident;
      value.Text = token.Text;
      while (IsSymbol(FLexer.Peek(), '.')) {
        FLexer.Next();
        FormToken part = FLexer.Next();
        if (part.TokenKind != FormToken::Kind::Ident) FLexer.Fail(part.Position, "Name expected after '.'");
        value.Text += "." + part.Text;
      }
      return value;
    default:
      break;
  }
  // A sign is accepted only directly before a number token. "-5" gives Integer -5 and "+1.5" gives
  // Float 1.5, while "-abc" fails at "abc".
  if (IsSymbol(token, '-') || IsSymbol(token, '+')) {
    bool negative = IsSymbol(token, '-');
    FormToken number = FLexer.Next();
    if (number.TokenKind == FormToken::Kind::Integer) {
      value.ValueKind = FormValue::Kind::Integer;
      value.Integer = negative ? -number.Integer : number.Integer;
      return value;
    }
    if (number.TokenKind == FormToken::Kind::Float) {
      value.ValueKind = FormValue::Kind::Float;
      value.Float = negative ? -number.Float : number.Float;
      return value;
    }
    FLexer.Fail(number.Position, "Number expected");
  }
  // "[]" is an empty set. Otherwise the elements are identifiers separated by commas, so "[a,]"
  // fails because "]" is not an identifier.
  if (IsSymbol(token, '[')) {
    value.ValueKind = FormValue::Kind::Set;
    if (IsSymbol(FLexer.Peek(), ']')) {
      FLexer.Next();
      return value;
    }
    while (true) {
      FormToken item = FLexer.Next();
      if (item.TokenKind != FormToken::Kind::Ident) FLexer.Fail(item.Position, "Set element expected");
      value.SetItems.push_back(item.Text);
      FormToken separator = FLexer.Next();
      if (IsSymbol(separator, ']')) return value;
      if (!IsSymbol(separator, ',')) FLexer.Fail(separator.Position, "',' or ']' expected");
    }
  }
  // List items can be any value, including nested lists. If the text runs out, the error points at
  // the opening "(".
  if (IsSymbol(token, '(')) {
    value.ValueKind = FormValue::Kind::List;
    while (!IsSymbol(FLexer.Peek(), ')')) {
      if (FLexer.Peek().TokenKind == FormToken::Kind::End) FLexer.Fail(token.Position, "')' missing");
      value.Items.push_back(ParseValue());
    }
    FLexer.Next();
    return value;
  }
  // Each item is a property list closed by "end", and ">" ends the collection. Example: "<item
  // Caption = 'A' end>" gives one item holding one property.
  if (IsSymbol(token, '<')) {
    value.ValueKind = FormValue::Kind::Collection;
    while (true) {
      FormToken next = FLexer.Next();
      if (IsSymbol(next, '>')) return value;
      if (!IsKeyword(next, "item")) FLexer.Fail(next.Position, "'item' or '>' expected");
      std::vector<FormProperty> item;
      while (!IsKeyword(FLexer.Peek(), "end")) {
        if (FLexer.Peek().TokenKind == FormToken::Kind::End) FLexer.Fail(next.Position, "'end' of item missing");
        item.push_back(ParseProperty());
      }
      FLexer.Next();
      value.Collection.push_back(std::move(item));
    }
  }
  // The "{" is already consumed, so the lexer reads raw hex digits up to "}" and Text receives the
  // bytes.
  if (IsSymbol(token, '{')) {
    FormToken data = FLexer.NextBinary();
    value.ValueKind = FormValue::Kind::Binary;
    value.Text = data.Text;
    return value;
  }
  // No other token can start a value, stray symbols included. Fail does not return, so control
  // never falls off the end.
  if (token.TokenKind == FormToken::Kind::End) FLexer.Fail(token.Position, "Value expected at the end of the text");
  FLexer.Fail(token.Position, "Value expected, found '" + token.Text + "'");
}
