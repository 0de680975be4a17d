/*
 * Registers the published LangPackageName and DesignType properties on top of
 * TLanguageController's and turns a package name into the language file's name.
 */
#include "TKwLangController.h"

#include "ClassBuilder.h"
#include "LanguageFiles.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKwLangController::StaticClass();
}  // namespace

const ClassInfo& TKwLangController::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TKwLangController>("TKwLangController", TLanguageController::StaticClass())
          .Property("LangPackageName", &TKwLangController::GetLangPackageName,
                    &TKwLangController::SetLangPackageName, "")
          .Enum("DesignType", &TKwLangController::GetDesignType, &TKwLangController::SetDesignType,
                DesignTypeEnum(), dtClient)
          .Build();
  return info;
}

TKwLangController::TKwLangController(TComponent* owner) : TLanguageController(owner) {}

void TKwLangController::SetLangPackageName(const std::string& name) {
  if (name == FLangPackageName) return;
  FLangPackageName = name;
  // The folder follows the DesignType set at this moment; changing DesignType afterwards leaves
  // FileName as it is.
  SetFileName(GetLanguageFolder(FDesignType) + name + ".Lng");
}
