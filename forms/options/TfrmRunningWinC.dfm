inherited frmRunningWinC: TfrmRunningWinC
  BorderIcons = []
  BorderStyle = bsNone
  Caption = '报表开启中，请稍候...'
  ClientHeight = 51
  ClientWidth = 158
  Color = clAqua
  KeyPreview = False
  Position = poOwnerFormCenter
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 8
    Top = 30
    Width = 144
    Height = 13
    Caption = '报表开启中，请稍候...'
    Font.Charset = GB2312_CHARSET
    Font.Color = clRed
    Font.Height = -13
    Font.Name = '宋体'
    ParentFont = False
    Transparent = True
  end
  object Animate1: TAnimate
    Left = 71
    Top = 8
    Width = 16
    Height = 16
    Active = False
    CommonAVI = aviFindFile
    StopFrame = 8
  end
end
