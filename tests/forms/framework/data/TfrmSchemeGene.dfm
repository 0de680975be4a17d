inherited frmZelx02: TfrmSchemeGene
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
        Top = 36
        Width = 120
        TabOrder = 1
      end
      object edMonth: TMaskEdit
        Left = 8
        Top = 64
        Width = 120
        TabOrder = 2
      end
      object spDates: TSelectPanel
        Left = 140
        Top = 8
        Width = 240
        Height = 50
        Caption = 'Assembly date'
        Style = sp_Range
        TabOrder = 3
      end
      object spList: TSelectPanel
        Left = 140
        Top = 60
        Width = 240
        Height = 105
        Caption = 'Orders'
        Style = sp_Discrete
        TabOrder = 4
      end
      object spChoice: TSelectPanel
        Left = 140
        Top = 170
        Width = 240
        Height = 105
        Caption = 'Products'
        Style = sp_UserChoice
        UserChoice = False
        TabOrder = 5
      end
      object cboSort: TComboBox
        Left = 8
        Top = 92
        Width = 120
        Style = csDropDownList
        Items.Strings = (
          'Order number'
          'Assembly date'
          'Product')
        TabOrder = 6
      end
      object rgStatus: TKwRadioGroup
        Left = 8
        Top = 120
        Width = 120
        Height = 80
        Caption = 'Status'
        Items.Strings = (
          'All'
          'Approved'
          'Open')
        TabOrder = 7
      end
      object chkFlag: TCheckBox
        Left = 8
        Top = 204
        Caption = 'Details'
        TabOrder = 8
      end
      object chkCost: TBitCheckBox
        Left = 8
        Top = 228
        Caption = 'Cost amounts'
        TabOrder = 9
      end
      object edNote1: TEdit
        Left = 8
        Top = 252
        Width = 120
        TabOrder = 10
      end
    end
  end
end
