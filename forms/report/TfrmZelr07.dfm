inherited frmZelr07: TfrmZelr07
  Width = 560
  Height = 487
  Caption = 'frmZelr07'
  OnCreate = FormCreate
  inherited pnlCondition: TPanel
    Height = 417
    inherited lstCondition: TListView
      Height = 370
    end
  end
  inherited pgOption: TExtPageControl
    Width = 411
    Height = 417
    inherited tsOption1: TTabSheet
      object sp01: TSelectPanel
        Left = 39
        Top = 20
        Width = 171
        Height = 115
        Caption = '选择组合单号'
        Style = sp_UserChoice
        UserChoice = True
        UseVertical = False
        ValueType = vt_String
        GlyphIndex = 8
        HintWord = '区间选择'
        OtherWidth = 353
        OtherHeight = 45
        CanOpenWin = True
        ColumnsAutoSize = True
        ShowColumnHeader = False
        HideSelection = False
        UseDiscard = False
        DateSign = '/'
        BeginWords.Strings = (
          '起'
          '起')
        FinalWords.Strings = (
          '止'
          '止')
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]组合单信息查询'
          '组合单信息查询'
          '[F2]组合单信息查询'
          '组合单信息查询'
          '[F2]组合单信息查询'
          '组合单信息查询'
          '多选-删除一笔信息'
          '多选-删除己选信息'
          ' ')
        TabOrder = 0
      end
      object sp02: TSelectPanel
        Left = 39
        Top = 142
        Width = 170
        Height = 115
        Caption = '选择组合日期'
        Style = sp_Range
        UseVertical = True
        ValueType = vt_Date
        GlyphIndex = 9
        HintWord = '区间选择'
        OtherWidth = 353
        OtherHeight = 45
        CanOpenWin = True
        ColumnsAutoSize = True
        ShowColumnHeader = False
        HideSelection = False
        UseDiscard = False
        DateSign = '/'
        BeginWords.Strings = (
          '起'
          '起')
        FinalWords.Strings = (
          '止'
          '止')
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]日期快手'
          '日期快手'
          '[F2]日期快手'
          '日期快手'
          '多选-己选择的信息'
          '多选-信息开窗'
          '多选-删除一笔信息'
          '多选-删除己选信息')
        TabOrder = 1
      end
      object sp05: TSelectPanel
        Left = 39
        Top = 266
        Width = 170
        Height = 115
        Caption = '选择单据日期'
        Style = sp_Range
        UseVertical = True
        ValueType = vt_Date
        GlyphIndex = 9
        HintWord = '区间选择'
        OtherWidth = 353
        OtherHeight = 45
        CanOpenWin = True
        ColumnsAutoSize = True
        ShowColumnHeader = False
        HideSelection = False
        UseDiscard = False
        DateSign = '/'
        BeginWords.Strings = (
          '起'
          '起')
        FinalWords.Strings = (
          '止'
          '止')
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]日期快手'
          '日期快手'
          '[F2]日期快手'
          '日期快手'
          '多选-己选择的信息'
          '多选-信息开窗'
          '多选-删除一笔信息'
          '多选-删除己选信息')
        TabOrder = 2
      end
    end
    object TabSheet1: TTabSheet
      PageControl = pgOption
      PageIndex = 1
      Caption = '高级选项'
      object lbl03: TLabel
        Left = 31
        Top = 78
        Caption = '选择审核状态'
        FocusControl = cbo03
      end
      object cbo03: TComboBox
        Left = 115
        Top = 76
        Width = 87
        Style = csDropDownList
        TabOrder = 1
        Items.Strings = (
          '已审核'
          '未审核'
          '作废'
          '全部')
      end
      object chk04: TBitCheckBox
        Left = 31
        Top = 111
        Width = 150
        Height = 17
        Caption = '打印成本金额'
        TabOrder = 2
      end
      object rg06: TKwRadioGroup
        Left = 33
        Top = 20
        Width = 169
        Height = 39
        Caption = '选择排序'
        Columns = 2
        Items.Strings = (
          '组合日期'
          '单据日期')
        ItemIndex = 0
        TabOrder = 0
      end
    end
  end
end
