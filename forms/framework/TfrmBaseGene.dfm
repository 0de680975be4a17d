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
  object pnlCondition: TPanel
    Align = alLeft
    Width = 130
    BevelOuter = bvNone
    TabOrder = 2
    object lblCondition: TLabel
      Align = alTop
      Caption = ' 条件方案'
    end
    object ToolBar1: TToolBar
      Align = alTop
      Flat = True
      ShowCaptions = True
      TabOrder = 0
      object btnInsert: TToolButton
        Caption = '保存(&S)'
        Hint = '保存'
        OnClick = btnInsertClick
      end
      object btnOpen: TToolButton
        Caption = '开启(&O)'
        Hint = '开启'
        OnClick = btnOpenClick
      end
      object btnDelete: TToolButton
        Caption = '删除(&D)'
        Hint = '删除'
        OnClick = btnDeleteClick
      end
      object ToolButton1: TToolButton
        Caption = 'ViewIcon'
        DropdownMenu = mnList
        Style = tbsDropDown
        OnClick = ToolButton1Click
      end
    end
    object lstCondition: TListView
      Align = alClient
      ColumnClick = False
      Columns = <
        item
          AutoSize = True
          Caption = '方案名称'
          Alignment = taRightJustify
        end
        item
          AutoSize = True
          Caption = '创建时间'
        end>
      IconOptions.AutoArrange = True
      LargeImages = ImageList1
      SmallImages = ImageList2
      PopupMenu = muOperation
      SortType = stText
      TabOrder = 1
      OnDblClick = btnOpenClick
      OnEdited = lstConditionEdited
      OnKeyDown = lstConditionKeyDown
    end
  end
  object Splitter1: TSplitter
    Align = alLeft
    Left = 130
    Width = 3
  end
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
  object muOperation: TPopupMenu
    object N2: TMenuItem
      Caption = '开启(&O)'
      OnClick = btnOpenClick
    end
    object N3: TMenuItem
      Caption = '删除(&D)'
      OnClick = btnDeleteClick
    end
  end
  object mnList: TPopupMenu
    object N7: TMenuItem
      Caption = '大型图标(&G)'
      Checked = True
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewIconExecute
    end
    object N8: TMenuItem
      Caption = '小型图标(&M)'
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewSmallIconExecute
    end
    object N9: TMenuItem
      Caption = '清单(&L)'
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewListExecute
    end
    object N10: TMenuItem
      Caption = '详细信息(&D)'
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewReportExecute
    end
  end
  object ClientDataSet1: TwwClientDataSet
    IndexDefs = <
      item
        Name = 'Index1'
        Fields = 'NCONDITION;CREATOR;PROGRAMME'
      end>
    ProviderName = 'pvdConSave'
    RemoteServer = MainMidas
  end
  object ImageList1: TImageList
    Height = 32
    Width = 32
  end
  object ImageList2: TImageList
  end
end
