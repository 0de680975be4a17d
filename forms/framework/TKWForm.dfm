object KWForm: TKWForm
  Left = 0
  Top = 0
  Width = 400
  Height = 191
  Font.Charset = GB2312_CHARSET
  Font.Height = -13
  Font.Name = '宋体'
  KeyPreview = True
  Position = poScreenCenter
  Scaled = False
  ShowHint = True
  OnCreate = FormCreate
  OnShow = FormShow
  object KwConverter: TCodeConverter
    DesignType = dtClient
  end
  object LangController: TKwLangController
    Active = False
  end
end
