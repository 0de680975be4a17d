/*
 * TfrmSchemeGene extends TfrmBaseGene. StaticClass registers each control field by name, so the
 * form description loaded through RegisterSchemeForm can bind its controls, and RegisterSchemeForm
 * must run before a form is created. SetupProgram declares the date, year-month and scheme fields
 * and a single option. PackOptionCaptions then replaces that option's caption, ConfigureConnection
 * sets the server name, and SchemeDay returns the test-set Day.
 */
#pragma once
// A condition form with one control of every kind a scheme keeps (text, date and year-month
// edits, date range, list and user-choice panels, a combo box, a radio group, check boxes), its
// scheme field list, and a scheme day the test sets.

#include <cstdlib>
#include <string>

#include "ClassBuilder.h"
#include "DateTime.h"
#include "FormResources.h"
#include "TBitCheckBox.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TKwRadioGroup.h"
#include "TMaskEdit.h"
#include "TSelectPanel.h"
#include "TSocketConnection.h"
#include "TestFolders.h"
#include "TfrmBaseGene.h"

class TfrmSchemeGene : public TfrmBaseGene {
 public:
  explicit TfrmSchemeGene(TComponent* owner) : TfrmBaseGene(owner) {}
  static const ClassInfo& StaticClass() {
    // The class info is built once, on first call. Each field name must match a control name in
    // TfrmSchemeGene.dfm.
    static const ClassInfo& info = ClassBuilder<TfrmSchemeGene>("TfrmSchemeGene", TfrmBaseGene::StaticClass())
                                       .Field("edName", &TfrmSchemeGene::edName)
                                       .Field("edDate", &TfrmSchemeGene::edDate)
                                       .Field("edMonth", &TfrmSchemeGene::edMonth)
                                       .Field("spDates", &TfrmSchemeGene::spDates)
                                       .Field("spList", &TfrmSchemeGene::spList)
                                       .Field("spChoice", &TfrmSchemeGene::spChoice)
                                       .Field("cboSort", &TfrmSchemeGene::cboSort)
                                       .Field("rgStatus", &TfrmSchemeGene::rgStatus)
                                       .Field("chkFlag", &TfrmSchemeGene::chkFlag)
                                       .Field("chkCost", &TfrmSchemeGene::chkCost)
                                       .Field("edNote1", &TfrmSchemeGene::edNote1)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Each entry is control.property ended by ';', naming what the scheme saves and restores for
  // that control: text, style, itemindex or checked.
  static constexpr const char* Fields =
      "edName.text;edDate.text;edMonth.text;spDates.style;spList.style;spChoice.style;cboSort.itemindex;"
      "rgStatus.itemindex;chkFlag.checked;chkCost.checked;edNote1.text;";

  TEdit* edName = nullptr;
  TMaskEdit* edDate = nullptr;
  TMaskEdit* edMonth = nullptr;
  TSelectPanel* spDates = nullptr;
  TSelectPanel* spList = nullptr;
  TSelectPanel* spChoice = nullptr;
  TComboBox* cboSort = nullptr;
  TKwRadioGroup* rgStatus = nullptr;
  TCheckBox* chkFlag = nullptr;
  TBitCheckBox* chkCost = nullptr;
  TEdit* edNote1 = nullptr;

  // This value is shared by every form and by the fixtures' server factories, so a test that
  // changes it changes it for all of them.
  static inline std::string ServerName = "KwTest.SchemeServer";
  // Day defaults to 15 January 2024 and is returned by SchemeDay, so tests get a fixed scheme day
  // unless they set another.
  double Day = EncodeDate(2024, 1, 15);

  void SetupProgram() override {
    TfrmBaseGene::SetupProgram();
    // The base setup runs first, so these field declarations replace whatever it set.
    SetDateFields("edDate,spDates");
    YearMonthFields = "edMonth";
    SchemeFields = Fields;
    SetOptionCount(1);
  }
  bool PackOptionCaptions(Variant& captions, int count) override {
    // A failure in the base packing is passed up unchanged. On success, element 1 becomes the pair
    // of label and control name, here "Assembly day" and "edDate".
    if (!TfrmBaseGene::PackOptionCaptions(captions, count)) return false;
    captions[1] = Variant::ArrayOf({Variant("Assembly day"), Variant("edDate")});
    return true;
  }
  void ConfigureConnection(TSocketConnection* connection) override { connection->SetServerName(ServerName); }
  double SchemeDay() override { return Day; }
};

// The form description from the source folder (KW_SOURCE_DIR when `sourceDir` is empty).
inline void RegisterSchemeForm(std::string sourceDir = {}) {
  // An empty argument falls back to the KW_SOURCE_DIR environment variable.
  if (sourceDir.empty()) sourceDir = std::getenv("KW_SOURCE_DIR");
  // Class info is built before the resource is registered, so the description's fields can be
  // resolved.
  TfrmSchemeGene::StaticClass();
  RegisterFormResource("TfrmSchemeGene.dfm", ReadFileText(sourceDir + "/tests/forms/framework/data/TfrmSchemeGene.dfm"));
}
