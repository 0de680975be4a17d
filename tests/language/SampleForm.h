/*
 * Declares a test form class that registers itself under its own class name, a text description of
 * that form's controls, and a helper that registers the description as a form resource and creates
 * the form owned by the application. CreateSampleForm calls StaticClass before registering the
 * resource, so the class the description names is known when the form is read. Get finds a child
 * component by name and casts it, so it answers null when the name is absent or the component is
 * of another type.
 */
#pragma once
// A small form with every control the code converter and the language files reach, read from a
// description written in simplified Chinese.

#include <string>

#include "ClassBuilder.h"
#include "FormResources.h"
#include "TApplication.h"
#include "TForm.h"

class TfrmLangSample : public TForm {
 public:
  explicit TfrmLangSample(TComponent* owner) : TForm(owner) {}
  static const ClassInfo& StaticClass() {
    // The function-local static builds the class info once, with TForm's as its parent, and every
    // later call returns that same registration.
    static const ClassInfo& info = ClassBuilder<TfrmLangSample>("TfrmLangSample", TForm::StaticClass()).Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  template <class T>
  T* Get(const char* name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
};

// The description gives plain captions and hints, item and line lists, a list-view column
// collection, a grid and a popup menu with a nested item; cboKind sets ItemIndex after its items,
// so the selection refers to the second of its two entries.
inline constexpr const char* SampleDescription = R"(object frmLangSample: TfrmLangSample
  Width = 500
  Height = 400
  Caption = '组合单报表'
  Hint = '选择条件'
  object lblOrder: TLabel
    Caption = '组合单号'
    Hint = '输入组合单号'
  end
  object btnOK: TButton
    Caption = '确定'
    Hint = '后台处理'
  end
  object chkCost: TCheckBox
    Caption = '显示成本金额'
  end
  object grpStatus: TGroupBox
    Caption = '审核状态'
  end
  object rgSort: TRadioGroup
    Caption = '排序方式'
    Items.Strings = (
      '按组合单号'
      '按组合日期')
  end
  object cboStatus: TComboBox
    Style = csDropDown
    Items.Strings = (
      '全部'
      '已审核'
      '未审核')
  end
  object cboKind: TComboBox
    Style = csDropDownList
    Items.Strings = (
      '简体'
      '繁体')
    ItemIndex = 1
  end
  object lstFooter: TListBox
    Items.Strings = (
      '页尾'
      '签核')
  end
  object mmNote: TMemo
    Lines.Strings = (
      '备注说明')
  end
  object edName: TEdit
    Text = '组合单'
  end
  object lvScheme: TListView
    ViewStyle = vsReport
    Columns = <
      item
        Caption = '方案名称'
      end
      item
        Caption = '创建时间'
      end>
  end
  object grSign: TStringGrid
    ColCount = 2
    RowCount = 2
  end
  object muOperation: TPopupMenu
    object N2: TMenuItem
      Caption = '开启(&O)'
    end
  end
end
)";

// Registers the description (once) and creates the form.
inline TfrmLangSample* CreateSampleForm() {
  TfrmLangSample::StaticClass();
  RegisterFormResource("LangSample.dfm", SampleDescription);
  return CreateObject<TfrmLangSample>(Application);
}
