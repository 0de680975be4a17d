inherited frmZelx01: TfrmTestOpt
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object edName: TEdit
        Left = 8
        Top = 8
        Width = 120
        TabOrder = 0
      end
      object sp02: TSelectPanel
        Left = 8
        Top = 40
        Width = 200
        Height = 105
        Caption = 'Order dates'
        Style = sp_Range
        TabOrder = 1
      end
      object edDate1: TMaskEdit
        Left = 8
        Top = 150
        Width = 120
        TabOrder = 2
      end
      object edMonth: TEdit
        Left = 8
        Top = 180
        Width = 80
        TabOrder = 4
      end
      object meNotes: TMemo
        Left = 220
        Top = 8
        Width = 120
        Height = 60
        TabOrder = 3
      end
    end
  end
end
