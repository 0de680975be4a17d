#pragma once
// The screen: the forms that exist, the active form, the system fonts and the screen size.

#include <vector>

#include "TComponent.h"
#include "TFont.h"

class TForm;

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int index) const;
  // The form of that component name, letter case ignored; nullptr when none.
  TForm* FindForm(std::string_view name) const;
  TForm* GetActiveForm() const { return FActiveForm; }
  void SetActiveForm(TForm* form);

  TFont* GetIconFont() const { return FIconFont.get(); }
  TFont* GetHintFont() const { return FHintFont.get(); }
  TFont* GetMenuFont() const { return FMenuFont.get(); }
  int GetWidth() const { return 1024; }
  int GetHeight() const { return 768; }
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor cursor) { FCursor = cursor; }

  // Forms register themselves while they exist.
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);

 private:
  std::vector<TForm*> FForms;
  TForm* FActiveForm = nullptr;
  TObjectPtr<TFont> FIconFont;
  TObjectPtr<TFont> FHintFont;
  TObjectPtr<TFont> FMenuFont;
  TCursor FCursor = crDefault;
};

extern TScreen* Screen;
