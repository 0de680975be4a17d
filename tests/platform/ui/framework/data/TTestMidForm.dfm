inherited frmTestMid: TTestMidForm
  Caption = 'Middle'
  inherited edSecond: TTestEdit
    Text = 'from the middle'
    TabOrder = 2
  end
  inherited pnlBottom: TTestPanel
    TabOrder = 3
  end
  object edThird: TTestEdit
    Left = 8
    Top = 72
    TabOrder = 1
    OnEnter = ControlEnter
    OnExit = ControlExit
    OnChange = ThirdChange
  end
end
