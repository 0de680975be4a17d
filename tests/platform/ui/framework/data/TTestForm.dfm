inherited frmTest: TTestForm
  Caption = 'Top ' +
    'level'
  inherited btnOk: TTestButton
    OnClick = OkClick
  end
  inherited pnlBottom: TTestPanel
    object btnAsk: TTestButton
      Left = 300
      Top = 8
      Caption = 'Ask'
      TabOrder = 2
      OnClick = AskClick
    end
  end
end
