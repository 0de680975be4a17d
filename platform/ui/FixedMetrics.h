#pragma once
// The metrics a backend answers unless it measures with real fonts and windows. Headless they are
// the only ones, so layouts are the same on every machine:
//   text: p = the font's character height in pixels (|Height|; 11 when Height is 0); a wide
//     character (East Asian wide or full-width: Chinese, Japanese, Korean) is p wide, every other
//     character (p + 1) / 2; a line is p high, whatever it holds (also an empty text); styles do
//     not change the metrics;
//   form frames (left/top/right/bottom): sizeable 4/23/4/4, single and dialog 3/22/3/3, tool
//     windows 3/19/3/3, none 0;
//   system colours (clBtnFace, ...): the classic default palette; other colours are RGB already.

#include <string_view>

#include "UiTypes.h"

class TFont;

TSize FixedTextExtent(const TFont& font, std::string_view text);
TRect FixedFormFrame(TFormBorderStyle borderStyle);
TColor FixedColorToRGB(TColor color);
