#pragma once
// Reads form-description text into its tree (see FormDescription.h). Syntax errors raise
// EFormDescriptionError with the file, line and column.

#include <string>
#include <string_view>

#include "FormDescription.h"
#include "FormLexer.h"

class FormParser {
 public:
  FormParser(std::string_view text, std::string fileName);
  FormObject Parse();

 private:
  FormObject ParseObject();
  FormProperty ParseProperty();
  FormValue ParseValue();
  std::string ParseQualifiedName();
  void Expect(char symbol);
  bool IsSymbol(const FormToken& token, char symbol) const;
  bool IsKeyword(const FormToken& token, std::string_view keyword) const;

  FormLexer FLexer;
};

FormObject ParseFormDescription(std::string_view text, const std::string& fileName);
