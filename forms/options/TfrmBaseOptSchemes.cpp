#include "TfrmBaseOpt.h"

void TfrmBaseOpt::btnInsertClick(TObject* /*sender*/) {}
