inherited frmZelx01: TfrmTestGene
  inherited pgOption: TPageControl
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
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      OnClick = OkClicked
    end
  end
end
