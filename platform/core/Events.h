#pragma once
// The event type every layer shares: a notification carrying its sender.

#include "TMethod.h"

class TObject;

using TNotifyEvent = TEvent<TObject*>;
