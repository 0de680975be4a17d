#pragma once
// The vocabulary of the selection panel: its styles, how a range is compared, how a date text is
// read, how duplicate rows are found, and the panel's event types. The enumerator names are
// stored with saved condition schemes, so they are part of the outside world.

#include <cstdint>

#include "ControlEvents.h"

class TListItem;
class EnumInfo;

enum TSelectStyle : uint8_t { sp_Range, sp_Discrete, sp_UserChoice };
enum TValueType : uint8_t { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };
enum TDateType : uint8_t { dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD };
enum TCheckDuplicate : uint8_t { cd_None, cd_CheckCase, cd_CaseInsensitive };

const EnumInfo& SelectStyleEnum();
const EnumInfo& ValueTypeEnum();
const EnumInfo& DateTypeEnum();
const EnumInfo& CheckDuplicateEnum();

// A lookup button was used: the panel, and the edit or list to fill.
using TOpenWinClickEvent = TEvent<TObject* /*senderParent*/, TObject* /*sender*/>;
// The delete button is about to remove the selected rows; clearing Accept keeps them.
using TDeleteClickEvent = TEvent<TObject*, bool& /*accept*/>;
// A style change is coming: the handler may change the new style or refuse the change.
using TStyleChangingEvent = TEvent<TObject*, TSelectStyle /*nowStyle*/, TSelectStyle& /*newStyle*/, bool& /*accept*/>;
// The new style's layout is in place (Style still reads the old one).
using TStyleChangeEvent = TEvent<TObject*, TSelectStyle /*oldStyle*/, TSelectStyle /*newStyle*/>;
// A row was selected or deselected: the row, its index, whether it is selected now.
using TListViewSelectItemEvent = TEvent<TObject*, TListItem*, int /*index*/, bool /*isSelect*/>;
