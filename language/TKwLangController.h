#pragma once
// The language controller of the suite's forms: the file follows from a package name (a form's
// class name, or any name a caller keeps its messages under) and the language folder of the
// client or server installation.

#include <string>

#include "TDesignType.h"
#include "TLanguageController.h"

class TKwLangController : public TLanguageController {
 public:
  explicit TKwLangController(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& GetLangPackageName() const { return FLangPackageName; }
  // A new name sets FileName to the language folder + name + ".Lng", which closes the controller.
  void SetLangPackageName(const std::string& name);
  TDesignType GetDesignType() const { return FDesignType; }
  void SetDesignType(TDesignType designType) { FDesignType = designType; }

 private:
  TDesignType FDesignType = dtClient;
  std::string FLangPackageName;
};
