inherited frmBaseRpt: TfrmBaseRpt
  Caption = 'frmBaseRpt'
  OnCreate = FormCreate
  OnShow = FormShow
  inherited pgOption: TExtPageControl
    inherited tsOption2: TTabSheet
      object lblDateType: TDBLabel
        Left = 228
        Top = 12
        Caption = '日期类型'
        FocusControl = cboDateType
        Gap = 4
        Pos = psLeft
      end
      object cboDateType: TComboBox
        Left = 280
        Top = 8
        Width = 140
        Style = csDropDownList
        TabOrder = 1
        Items.Strings = (
          '公历 YYYYMMDD'
          '公历 MMDDYYYY'
          '公历 DDMMYYYY'
          '民国年 YYMMDD'
          '民国年 YYYMMDD')
      end
      object grpGenType: TGroupBox
        Left = 242
        Top = 31
        Width = 146
        Height = 62
        Caption = '报表生成选项'
        Hint = '信息生成的类型'
        TabOrder = 3
        object chkView: TBitCheckBox
          Left = 10
          Top = 16
          Width = 120
          Height = 17
          Caption = '生成报表'
          Hint = '生成报表档'
          Checked = True
          TabOrder = 0
          OnClick = chkViewClick
        end
        object chkHTML: TBitCheckBox
          Left = 10
          Top = 38
          Width = 120
          Height = 17
          Caption = '可供网页浏览'
          Hint = '直接生成HTML'
          TabOrder = 1
          OnClick = chkViewClick
        end
        object chkDirectPrint: TBitCheckBox
          Left = 10
          Top = 60
          Width = 120
          Height = 17
          Caption = '直接打印'
          Enabled = False
          TabOrder = 2
          OnClick = chkViewClick
        end
      end
      object grpNote: TGroupBox
        Left = 8
        Top = 152
        Width = 420
        Height = 99
        Caption = '页脚'
        TabOrder = 5
        object edNoteID: TKwEdit
          Left = 40
          Top = 14
          Width = 60
          Height = 19
          Caption = '编号'
          Hint = '[F2]页脚信息查询'
          MaxLength = 6
          TabOrder = 0
          OnEnter = edNoteIDEnter
          OnExit = edNoteIDExit
        end
        object btnNote: TF2Button
          Left = 102
          Top = 14
          Width = 19
          Height = 19
          Hint = '页脚信息查询'
          GlyphIndex = 81
          F2Control = edNoteID
        end
        object chkNoteEPPrint: TBitCheckBox
          Left = 260
          Top = 15
          Width = 150
          Height = 17
          Caption = '每页打印页脚'
          TabOrder = 1
        end
        object edNote1: TKwEdit
          Left = 40
          Top = 36
          Width = 370
          Height = 19
          Caption = '页脚一'
          MaxLength = 255
          TabOrder = 2
        end
        object edNote2: TKwEdit
          Left = 40
          Top = 56
          Width = 370
          Height = 19
          Caption = '页脚二'
          MaxLength = 255
          TabOrder = 3
        end
        object edNote3: TKwEdit
          Left = 40
          Top = 76
          Width = 370
          Height = 19
          Caption = '页脚三'
          MaxLength = 255
          TabOrder = 4
        end
      end
      object grpSignIn: TGroupBox
        Left = 8
        Top = 256
        Width = 420
        Height = 99
        Caption = '签核'
        TabOrder = 6
        object edSignInID: TKwEdit
          Left = 40
          Top = 14
          Width = 60
          Height = 19
          Caption = '编号'
          Hint = '[F2]签核信息查询'
          MaxLength = 6
          TabOrder = 0
          OnEnter = edNoteIDEnter
          OnExit = edSignInIDExit
        end
        object btnSignIn: TF2Button
          Left = 102
          Top = 14
          Width = 19
          Height = 19
          Hint = '签核信息查询'
          GlyphIndex = 81
          F2Control = edSignInID
        end
        object chkSignInEPPrint: TBitCheckBox
          Left = 260
          Top = 15
          Width = 150
          Height = 17
          Caption = '每页打印签核'
          TabOrder = 1
        end
        object edSignIn1: TKwEdit
          Left = 40
          Top = 36
          Width = 370
          Height = 19
          Caption = '签核一'
          MaxLength = 255
          TabOrder = 2
        end
        object edSignIn2: TKwEdit
          Left = 40
          Top = 56
          Width = 370
          Height = 19
          Caption = '签核二'
          MaxLength = 255
          TabOrder = 3
        end
        object edSignIn3: TKwEdit
          Left = 40
          Top = 76
          Width = 370
          Height = 19
          Caption = '签核三'
          MaxLength = 255
          TabOrder = 4
        end
      end
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      Left = 180
      Caption = '后台处理'
    end
    inherited btnCancel: TBitBtn
      Left = 275
    end
    object btnQuery: TBitBtn
      Left = 8
      Top = 9
      Width = 80
      Height = 25
      Caption = '直接查询'
      Hint = '直接查询'
      TabOrder = 2
      OnClick = btnQueryClick
    end
    object btnDesign: TBitBtn
      Left = 92
      Top = 9
      Width = 80
      Height = 25
      Caption = '设计报表'
      Hint = '设计报表'
      TabOrder = 3
      OnClick = btnDesignClick
    end
    object btnWebDesign: TBitBtn
      Left = 470
      Top = 9
      Width = 80
      Height = 25
      Caption = 'web报表'
      Hint = 'web报表'
      TabOrder = 4
      OnClick = btnWebDesignClick
    end
  end
end
