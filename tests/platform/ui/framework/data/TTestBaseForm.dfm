object frmTestBase: TTestBaseForm
  Left = 10
  Top = 20
  Width = 400
  Height = 191
  Caption = 'Base'
  Font.Charset = GB2312_CHARSET
  Font.Height = -13
  Font.Name = #23435#20307
  KeyPreview = True
  ShowHint = True
  ActiveControl = edFirst
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnClose = FormClose
  object edFirst: TTestEdit
    Left = 8
    Top = 8
    TabOrder = 0
    OnEnter = ControlEnter
    OnExit = ControlExit
  end
  object pnlBottom: TTestPanel
    Align = alBottom
    Height = 43
    TabOrder = 2
    OnEnter = ControlEnter
    OnExit = ControlExit
    object btnOk: TTestButton
      Left = 100
      Top = 8
      Caption = #30830#23450
      ModalResult = mrOk
      TabOrder = 0
      OnEnter = ControlEnter
      OnExit = ControlExit
    end
    object btnCancel: TTestButton
      Left = 200
      Top = 8
      Caption = #21462#28040
      ModalResult = mrCancel
      TabOrder = 1
      OnEnter = ControlEnter
      OnExit = ControlExit
    end
  end
  object edSecond: TTestEdit
    Left = 8
    Top = 40
    TabOrder = 1
    OnEnter = ControlEnter
    OnExit = ControlExit
  end
end
