inherited frmZelx01: TfrmTestGene
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object edName: TEdit
        Left = 8
        Top = 8
        Width = 120
        TabOrder = 0
      end
      object edDate: TMaskEdit
        Left = 8
        Top = 40
        Width = 120
        TabOrder = 1
      end
      object meNotes: TMemo
        Left = 8
        Top = 72
        Width = 200
        Height = 60
        TabOrder = 2
      end
      object chkFlag: TCheckBox
        Left = 8
        Top = 140
        Caption = 'Flag'
        TabOrder = 3
      end
      object sp01: TSelectPanel
        Left = 220
        Top = 8
        Width = 200
        Height = 105
        Caption = 'Orders'
        Style = sp_UserChoice
        UserChoice = False
        TabOrder = 4
      end
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      OnClick = OkClicked
    end
  end
end
