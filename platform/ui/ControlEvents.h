#pragma once
// The event types of the framework's controls and forms.

#include "Events.h"
#include "UiTypes.h"

using TKeyEvent = TEvent<TObject*, uint16_t&, TShiftState>;  // Key may be set to 0 to consume it
using TKeyPressEvent = TEvent<TObject*, char32_t&>;          // Key may be set to 0 to consume it
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;
