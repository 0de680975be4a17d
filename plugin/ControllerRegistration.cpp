// The report-controller module's start-up: GetController creates report controllers.
#include "TDLLRPCtrller.h"

namespace {

const bool Registered = (DLLControllerClass = &TDLLRPCtrller::Class(), true);

}  // namespace
