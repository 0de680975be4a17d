inherited frmBaseGene: TfrmBaseGene
  Width = 509
  Height = 355
  BorderIcons = [biMaximize]
  Caption = 'frmBaseGene'
  ActiveControl = pgOption
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnResize = FormResize
  OnShow = FormShow
  object pgOption: TExtPageControl
    Align = alClient
    Hint = '请输入选项条件'
    TabOrder = 0
    OnChange = pgOptionChange
    OnChanging = pgOptionChanging
    object tsOption1: TTabSheet
      PageControl = pgOption
      Caption = '基本选项'
    end
    object tsOption2: TTabSheet
      PageControl = pgOption
      Caption = '系统选项'
      OnShow = tsOption2Show
      object lblToday: TDBLabel
        Left = 8
        Top = 12
        Caption = '制表日期'
        FocusControl = edPrintDate
        Gap = 4
        Pos = psLeft
      end
      object edPrintDate: TMaskEdit
        Left = 60
        Top = 8
        Width = 85
        Hint = '[F2]日期快手'
        TabOrder = 0
      end
      object btnPrintDate: TF2Button
        Left = 147
        Top = 8
        Width = 23
        Height = 23
        Hint = '日期快手'
        GlyphIndex = 9
        Gap = 2
        F2Control = edPrintDate
      end
    end
  end
  object Panel1: TPanel
    Align = alBottom
    Height = 43
    TabOrder = 1
    object btnOk: TBitBtn
      Left = 150
      Top = 9
      Width = 90
      Height = 25
      Caption = '确定'
      TabOrder = 0
      OnClick = btnOkClick
    end
    object btnCancel: TBitBtn
      Left = 270
      Top = 9
      Width = 90
      Height = 25
      Cancel = True
      Caption = '取消'
      ModalResult = 2
      TabOrder = 1
      OnClick = btnCancelClick
    end
  end
  object MainMidas: TSocketConnection
  end
end
