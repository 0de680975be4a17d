#pragma once
// How texts are converted between simplified (GB, 936) and traditional (Big5, 950) Chinese.

#include <cstdint>

enum TConvertKind : uint8_t {
  ckNone = 0,        // texts shown as stored
  ckBig5ToGB = 1,    // Big5 text to GB
  ckGBToBig5 = 2,    // GB text to Big5
  ckGBFontOnly = 4,  // no text conversion; fonts switched to the GB character set
};
