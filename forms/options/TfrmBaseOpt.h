#pragma once
// The option layer of the report forms: when the job runs (work queue, at once, at a given time
// or on a periodic schedule whose date conditions follow the run day), who is notified when it
// is done, and the submission of the job to the application server.

#include "TfrmBaseGene.h"

class TfrmBaseOpt : public TfrmBaseGene {
 public:
  explicit TfrmBaseOpt(TComponent* owner);
  ~TfrmBaseOpt() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // ---- Virtual operations of the layer, in slot order ----
  // The controls a saved scheme covers, appended to SchemeFields once the rights are applied.
  virtual void BuildSchemeFieldList();

  // ---- Saved schemes ----
  // Saves the conditions under a name chosen in the save dialog.
  void btnInsertClick(TObject* sender);
};
