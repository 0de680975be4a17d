/*
 * Keeps a registry of description texts keyed by the class each text describes, with keys compared
 * ignoring letter case. Registering reads only the header tokens of a text to find that class; the
 * full text is parsed only when it is read onto a component.
 */
#include "FormResources.h"

#include <map>

#include "FormLexer.h"
#include "Text.h"

namespace {

// Orders keys through CompareText, so "TfrmMain" and "tfrmmain" are the same key.
struct LessNoCase {
  bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

// The map is built on first use, so registrations made during start-up find it already
// constructed.
std::map<std::string, FormResource, LessNoCase>& Resources() {
  static std::map<std::string, FormResource, LessNoCase> resources;
  return resources;
}

// The class named by "object Name: TClass" (or "object TClass") at the start of the text.
std::string DescribedClass(const std::string& fileName, std::string_view text) {
  // The lexer is used only for the header tokens. A malformed header raises through lexer.Fail,
  // and the rest of the text is not checked here.
  FormLexer lexer(text, fileName);
  FormToken keyword = lexer.Next();
  if (keyword.TokenKind != FormToken::Kind::Ident ||
      !(SameText(keyword.Text, "object") || SameText(keyword.Text, "inherited") || SameText(keyword.Text, "inline")))
    lexer.Fail(keyword.Position, "'object' expected");
  FormToken first = lexer.Next();
  if (first.TokenKind != FormToken::Kind::Ident) lexer.Fail(first.Position, "Component name or class expected");
  const FormToken& colon = lexer.Peek();
  if (colon.TokenKind != FormToken::Kind::Symbol || colon.Text != ":") return first.Text;
  lexer.Next();
  FormToken cls = lexer.Next();
  if (cls.TokenKind != FormToken::Kind::Ident) lexer.Fail(cls.Position, "Class name expected");
  return cls.Text;
}

}  // namespace

void RegisterFormResource(const std::string& fileName, std::string_view text) {
  std::string className = DescribedClass(fileName, text);
  // A second text for the same class replaces the first.
  Resources()[className] = FormResource{className, fileName, std::string(text)};
}

void UnregisterFormResource(std::string_view className) { Resources().erase(std::string(className)); }

const FormResource* FindFormResource(std::string_view className) {
  auto found = Resources().find(std::string(className));
  // The pointer refers into the map and stays valid until that class is unregistered.
  return found == Resources().end() ? nullptr : &found->second;
}

std::vector<std::string> FormResourceClasses() {
  std::vector<std::string> names;
  for (const auto& [name, resource] : Resources()) names.push_back(name);
  return names;
}
