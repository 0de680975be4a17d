/*
 * Accepts one fixed statement shape and returns its quoted key, refusing everything else with
 * ESqlRefused. Tokenize splits the text into upper-cased words, = signs and at most one
 * single-quoted literal, and rejects any other character. SettingKey then compares the words with
 * a fixed sequence and requires the literal right after the =.
 */
#include "TSimpleSqlGuard.h"

#include <cctype>
#include <vector>

namespace {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

bool IsKeyChar(char c) {
  // Allowed inside the literal: letters, digits, space, underscore, hyphen and dot. A quote cannot
  // be escaped, because the literal ends at the next quote.
  return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-' || c == '.';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits into words and one quoted literal; nullopt when the text holds anything unexpected.
struct Tokens {
  std::vector<std::string> Words;
  std::string Literal;
  size_t LiteralAt = 0;  // index in Words before which the literal stands
  bool HasLiteral = false;
};

std::optional<Tokens> Tokenize(std::string_view text) {
  Tokens tokens;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '\'') {
      // A second literal rejects the text, so MA001='a' 'b' never matches.
      if (tokens.HasLiteral) return std::nullopt;
      size_t end = text.find('\'', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      tokens.Literal = std::string(text.substr(i + 1, end - i - 1));
      for (char k : tokens.Literal)
        if (!IsKeyChar(k)) return std::nullopt;
      tokens.LiteralAt = tokens.Words.size();
      tokens.HasLiteral = true;
      i = end + 1;
    } else if (c == '=') {
      tokens.Words.emplace_back("=");
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = i;
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
      // Words are upper-cased, so a lower-case select ma003 ... matches the same shape; the
      // literal keeps its case.
      tokens.Words.push_back(Upper(text.substr(start, i - start)));
    } else {
      return std::nullopt;  // ; , ( ) * -- /* and every other sign
    }
  }
  return tokens;
}

}  // namespace

std::string TSimpleSqlGuard::SettingKey(std::string_view statement, std::string_view column) {
  auto refuse = [&] {
    // The echoed statement is cut to its first 200 characters.
    return ESqlRefused("SimpleSQL refuses the statement \"" + std::string(statement.substr(0, 200)) +
                       "\": only SELECT MA003 FROM KWTINTMA WHERE MA001='<key>' is answered");
  };
  std::optional<Tokens> tokens = Tokenize(statement);
  static const std::vector<std::string> shape = {"SELECT", "MA003", "FROM", "KWTINTMA", "WHERE", "MA001", "="};
  // The literal must stand after the seventh word, so MA001 = 'K1' matches and MA001 'K1' = does
  // not.
  if (!tokens || tokens->Words != shape || !tokens->HasLiteral || tokens->LiteralAt != shape.size()) throw refuse();
  // The column is compared in any case.
  if (Upper(column) != "MA003") throw refuse();
  // Outer spaces are trimmed, so ' K1 ' gives K1, and a literal of only spaces is refused.
  std::string key = tokens->Literal;
  while (!key.empty() && key.back() == ' ') key.pop_back();
  while (!key.empty() && key.front() == ' ') key.erase(key.begin());
  if (key.empty()) throw refuse();
  return key;
}
