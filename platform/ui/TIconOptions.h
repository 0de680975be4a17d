/*
 * Declares the persistent holder of three layout settings: an arrangement, an auto-arrange flag
 * and a text-wrap flag, read and set through plain accessors and copied as a whole by Assign.
 */
#pragma once
// How a list view arranges its icons.

#include "TPersistent.h"

enum TIconArrangement : uint8_t { iaTop, iaLeft };

class TIconOptions : public TPersistent {
 public:
  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TIconArrangement GetArrangement() const { return FArrangement; }
  void SetArrangement(TIconArrangement arrangement) { FArrangement = arrangement; }
  bool GetAutoArrange() const { return FAutoArrange; }
  void SetAutoArrange(bool value) { FAutoArrange = value; }
  bool GetWrapText() const { return FWrapText; }
  void SetWrapText(bool value) { FWrapText = value; }
  void Assign(const TPersistent& source) override;

 private:
  // These initial values equal the defaults in the class description (iaTop, false, true), so a
  // change here needs the same change there.
  TIconArrangement FArrangement = iaTop;
  bool FAutoArrange = false;
  bool FWrapText = true;
};

const EnumInfo& IconArrangementEnum();
