inherited frmNotify: TfrmNotify
  Width = 539
  Height = 234
  BorderIcons = [biSystemMenu]
  Caption = '被通知人'
  Position = poOwnerFormCenter
  object grReceive: TStringAlignGrid
    Left = 0
    Top = 0
    Width = 531
    Height = 160
    Align = alTop
    ColCount = 8
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goEditing, goAlwaysShowEditor]
    ShowHint = True
    TabOrder = 0
    OnEditButtonClick = grReceiveEditButtonClick
    OnKeyDown = grReceiveKeyDown
    OnSelectCell = grReceiveSelectCell
    ColWidths = (
      47
      50
      80
      133
      68
      33
      32
      32)
  end
  object BitBtn1: TBitBtn
    Left = 176
    Top = 170
    Width = 75
    Height = 25
    Caption = '确定'
    Default = True
    TabOrder = 1
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 288
    Top = 170
    Width = 75
    Height = 25
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 2
  end
  object me01: TMemo
    Left = 8
    Top = 170
    Width = 41
    Height = 25
    Lines.Strings = (
      '1.系统用户'
      '5.Portal用户')
    TabOrder = 3
    Visible = False
  end
  object me04: TMemo
    Left = 56
    Top = 170
    Width = 41
    Height = 25
    Lines.Strings = (
      '[F2]系统用户开窗')
    TabOrder = 4
    Visible = False
  end
end
