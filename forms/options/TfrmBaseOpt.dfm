inherited frmBaseOpt: TfrmBaseOpt
  Caption = 'frmBaseOpt'
end
