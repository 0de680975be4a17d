#pragma once
// Form descriptions compiled into a program, found by the class they describe. The build embeds
// description files with kw_add_form_descriptions(<target> FILES ...), which registers each file
// at start-up; tests may register texts themselves.

#include <string>
#include <string_view>
#include <vector>

struct FormResource {
  std::string ClassName;  // from the description's first line: "object frmMain: TfrmMain"
  std::string FileName;
  std::string Text;
};

// Registers (or replaces) the description of the class its first line names. A text whose first
// line names no class raises EFormDescriptionError.
void RegisterFormResource(const std::string& fileName, std::string_view text);
void UnregisterFormResource(std::string_view className);
const FormResource* FindFormResource(std::string_view className);  // letter case ignored
std::vector<std::string> FormResourceClasses();
