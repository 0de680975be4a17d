// The library's main start-up: once every module has started, the report form class is the one
// the controller creates.
#include "TfrmZelr07.h"

namespace {

const bool Registered = (frmBaseGeneClass = &TfrmZelr07::StaticClass(), true);

}  // namespace
