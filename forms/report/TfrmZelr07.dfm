inherited frmZelr07: TfrmZelr07
  Caption = 'frmZelr07'
  OnCreate = FormCreate
end
