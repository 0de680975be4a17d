#pragma once
// The assembly-order report form: the condition window of the assembly-order list. It adds six
// conditions to the report layer — the order-number range or list with its lookup, the assembly
// and document date ranges with their date shortcut, the sort order, the approval status and
// whether cost amounts are printed — and packs them as options 1 to 6 of the request.

#include <string>

#include "TfrmBaseRpt.h"

class TBitCheckBox;
class TComboBox;
class TKwRadioGroup;
class TLabel;
class TSelectPanel;
class TTabSheet;

class TfrmZelr07 : public TfrmBaseRpt {
 public:
  explicit TfrmZelr07(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  static constexpr int OwnOptionCount = 6;
  // Four characters of order type, a minus sign kept out of the value, eleven of order number.
  static constexpr const char* OrderMask = "!aaaa\\-aaaaaaaaaaa;0; ";
  static constexpr size_t OrderTypeLength = 4;
  static constexpr size_t OrderNumberLength = 11;

  bool Initialize(const Variant& params) override;
  void SetupProgram() override;
  void LookupRequest(uint16_t key, TControl* control) override;
  bool PackOptionCaptions(Variant& captions, int count) override;
  bool PackOptionValues(Variant& values, int count) override;

  void FormCreate(TObject* sender);
  void btnOkClick(TObject* sender);

  TSelectPanel* sp01 = nullptr;
  TSelectPanel* sp02 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TLabel* lbl03 = nullptr;
  TComboBox* cbo03 = nullptr;
  TBitCheckBox* chk04 = nullptr;
  TSelectPanel* sp05 = nullptr;
  TKwRadioGroup* rg06 = nullptr;

 private:
  void LookupOrders(TControl* control);
  // Writes the chosen order into a range edit so that its value reads back as that order.
  bool WriteOrder(TControl* edit, const std::string& type, const std::string& number);
  bool FitsOrderFields(const std::string& type, const std::string& number) const;
};
