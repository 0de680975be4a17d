#pragma once
// Conversions between the widget library's plain values and Qt's: fonts (with the Chinese font
// names forms use mapped to an installed CJK font), colours and pixels (0x00BBGGRR), and keys
// (Qt key codes to virtual-key codes).

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>

#include "BackendNative.h"

class QKeyEvent;

// The font a form's font name, height and style stand for; cached, so cheap to ask again.
const QFont& FontOf(const KwNativeFont& font);
QColor ColorOf(uint32_t color);
// Pixels of the plain interface as an image; with `transparency`, top byte 0xFF is transparent.
QImage ImageOf(const uint32_t* pixels, int width, int height, bool transparency);
// The image's pixels back in the plain interface's layout.
void CopyPixels(const QImage& image, uint32_t* pixels);
// The virtual-key code of a key event; 0 for keys the controls have no code for.
uint16_t VirtualKeyOf(const QKeyEvent& event);
// Bits 0 Shift, 1 Alt, 2 Ctrl of the event's modifiers.
uint8_t ShiftBitsOf(const QKeyEvent& event);
