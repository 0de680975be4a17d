#pragma once
// The picker of a portal user: a grid of the users' codes and names, one row each. However it
// closes, the row under the cursor is the choice.

#include "TfrmKWDialog.h"
#include "Variant.h"

class TBitBtn;
class TStringAlignGrid;

class TfrmPortalUser : public TfrmKWDialog {
 public:
  explicit TfrmPortalUser(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // One row per [code, name] element of the one-dimensional array, below the title row; none for
  // anything else.
  void ListUsers(const Variant& users);
  bool HasUsers() const { return FUserCount > 0; }
  // [code, name] of the row under the cursor.
  Variant Choice() const;

  // The dialog base's creation, the grid's titles in the user's script and language.
  void FormCreate(TObject* sender);

  TStringAlignGrid* grUser = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;

 private:
  int FUserCount = 0;
};
