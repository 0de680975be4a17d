#pragma once
// The identifier tables of the controls' integer properties: colours (clRed, clWindow), cursors
// (crHandPoint), character sets (GB2312_CHARSET) and modal results (mrOk).

#include <cstdint>
#include <string>
#include <string_view>

#include "IdentMap.h"

const IdentMap& ColorIdents();
const IdentMap& CursorIdents();
const IdentMap& CharsetIdents();
const IdentMap& ModalResultIdents();

// The classic helpers over the colour table.
std::string ColorToString(int32_t color);
int32_t StringToColor(std::string_view text);
