inherited frmGeneCondition: TfrmGeneCondition
  Width = 430
  Height = 300
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'frmGeneCondition'
  KeyPreview = True
  Position = poScreenCenter
  ActiveControl = edConName
  OnKeyPress = FormKeyPress
  object lblCondition: TDBLabel
    Left = 8
    Top = 14
    Caption = '         方案名'
    FocusControl = edConName
    Gap = 4
    Pos = psLeft
  end
  object edConName: TEdit
    Left = 100
    Top = 10
    Width = 180
    Color = 11534335
    MaxLength = 20
    TabOrder = 0
  end
  object gbDateFields: TGroupBox
    Left = 8
    Top = 40
    Width = 406
    Height = 180
    Caption = '日期字段'
    TabOrder = 1
    object lblDateCondition: TDBLabel
      Left = 8
      Top = 22
      Caption = '      条件'
      FocusControl = cbodatecondition
      Gap = 4
      Pos = psLeft
    end
    object cbodatecondition: TComboBox
      Left = 80
      Top = 18
      Width = 200
      Style = csDropDownList
      TabOrder = 0
      OnChange = cbodateconditionChange
    end
    object pnSp: TPanel
      Left = 4
      Top = 46
      Width = 398
      Height = 76
      BevelOuter = bvNone
      TabOrder = 1
      object spDate_B: TBitCheckBox
        Left = 4
        Top = 6
        Width = 80
        Caption = '起始日期'
        TabOrder = 0
        OnClick = spDate_BClick
        OnEnter = seSetDay_B1Enter
      end
      object lblSetDay_B: TLabel
        Left = 86
        Top = 8
        Caption = '        =预定运行日'
      end
      object seSetDay_B1: TKwSpinEdit
        Left = 180
        Top = 4
        Width = 44
        MaxLength = 3
        MinValue = -99
        MaxValue = 99
        Enabled = False
        TabOrder = 1
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object cboSetDay_B1: TComboBox
        Left = 228
        Top = 4
        Width = 44
        Style = csDropDownList
        Items.Strings = (
          '周'
          '月')
        Enabled = False
        TabOrder = 2
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
      end
      object cboSetDay_B2: TComboBox
        Left = 276
        Top = 4
        Width = 70
        Style = csDropDownList
        Items.Strings = (
          '加/减'
          '第一天'
          '最后一天')
        Enabled = False
        TabOrder = 3
        OnChange = cboSetDay_B2Change
        OnEnter = seSetDay_B1Enter
      end
      object seSetDay_B2: TKwSpinEdit
        Left = 350
        Top = 4
        Width = 30
        MaxLength = 4
        MinValue = -999
        MaxValue = 999
        Enabled = False
        TabOrder = 4
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object lblUnit_B: TLabel
        Left = 382
        Top = 8
        Caption = '天'
      end
      object spDate_E: TBitCheckBox
        Left = 4
        Top = 40
        Width = 80
        Caption = '截止日期'
        TabOrder = 5
        OnClick = spDate_EClick
        OnEnter = seSetDay_B1Enter
      end
      object lblSetDay_E: TLabel
        Left = 86
        Top = 42
        Caption = '        =预定运行日'
      end
      object seSetDay_E1: TKwSpinEdit
        Left = 180
        Top = 38
        Width = 44
        MaxLength = 3
        MinValue = -99
        MaxValue = 99
        Enabled = False
        TabOrder = 6
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object cboSetDay_E1: TComboBox
        Left = 228
        Top = 38
        Width = 44
        Style = csDropDownList
        Items.Strings = (
          '周'
          '月')
        Enabled = False
        TabOrder = 7
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
      end
      object cboSetDay_E2: TComboBox
        Left = 276
        Top = 38
        Width = 70
        Style = csDropDownList
        Items.Strings = (
          '加/减'
          '第一天'
          '最后一天')
        Enabled = False
        TabOrder = 8
        OnChange = cboSetDay_E2Change
        OnEnter = seSetDay_B1Enter
      end
      object seSetDay_E2: TKwSpinEdit
        Left = 350
        Top = 38
        Width = 30
        MaxLength = 4
        MinValue = -999
        MaxValue = 999
        Enabled = False
        TabOrder = 9
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object lblUnit_E: TLabel
        Left = 382
        Top = 42
        Caption = '天'
      end
    end
    object pnEdit: TPanel
      Left = 4
      Top = 46
      Width = 398
      Height = 76
      BevelOuter = bvNone
      TabOrder = 2
      Visible = False
      object edSetDate: TBitCheckBox
        Left = 4
        Top = 6
        Width = 80
        Caption = '变动日期'
        TabOrder = 0
        OnClick = edSetDateClick
        OnEnter = seSetDay1Enter
      end
      object lblSetDay: TLabel
        Left = 86
        Top = 8
        Caption = '=预定运行日'
      end
      object seSetDay1: TKwSpinEdit
        Left = 180
        Top = 4
        Width = 44
        MaxLength = 3
        MinValue = -99
        MaxValue = 99
        Enabled = False
        TabOrder = 1
        OnChange = seSetDay1Change
        OnEnter = seSetDay1Enter
        OnExit = seSetDay1Exit
      end
      object cboSetDay1: TComboBox
        Left = 228
        Top = 4
        Width = 44
        Style = csDropDownList
        Items.Strings = (
          '周'
          '月')
        Enabled = False
        TabOrder = 2
        OnChange = cboSetDay1Change
        OnEnter = seSetDay1Enter
      end
      object cboSetDay2: TComboBox
        Left = 276
        Top = 4
        Width = 70
        Style = csDropDownList
        Items.Strings = (
          '加/减'
          '第一天'
          '最后一天')
        Enabled = False
        TabOrder = 3
        OnChange = cboSetDay2Change
        OnEnter = seSetDay1Enter
      end
      object seSetDay2: TKwSpinEdit
        Left = 350
        Top = 4
        Width = 30
        MaxLength = 4
        MinValue = -999
        MaxValue = 999
        Enabled = False
        TabOrder = 4
        OnChange = seSetDay1Change
        OnEnter = seSetDay1Enter
      end
      object lblUnit: TLabel
        Left = 382
        Top = 8
        Caption = '天'
      end
    end
    object chkDatesFollow: TCheckBox
      Left = 8
      Top = 150
      Width = 390
      Caption = '日期随开启方案的当天变动'
      TabOrder = 3
    end
  end
  object btnOk: TBitBtn
    Left = 110
    Top = 232
    Width = 90
    Height = 25
    Caption = '确定'
    TabOrder = 2
    OnClick = btnOkClick
  end
  object btnCancel: TBitBtn
    Left = 220
    Top = 232
    Width = 90
    Height = 25
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 3
  end
end
