inherited frmKWDialog: TfrmKWDialog
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'frmKWDialog'
  Font.Charset = GB2312_CHARSET
  Font.Height = -13
  Font.Name = '宋体'
  KeyPreview = True
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
end
