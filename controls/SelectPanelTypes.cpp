/*
 * Gives each selection-panel enumeration its name table, built once on first use and then shared.
 * The names follow the enumerator order in SelectPanelTypes.h, so the two lists must change
 * together for saved schemes to read back.
 */
#include "SelectPanelTypes.h"

#include "EnumInfo.h"

const EnumInfo& SelectStyleEnum() {
  static const EnumInfo info("TSelectStyle", {"sp_Range", "sp_Discrete", "sp_UserChoice"});
  return info;
}

const EnumInfo& ValueTypeEnum() {
  static const EnumInfo info("TValueType", {"vt_String", "vt_Number", "vt_Date", "vt_Time", "vt_Float", "vt_OtherMask"});
  return info;
}

const EnumInfo& DateTypeEnum() {
  static const EnumInfo info("TDateType",
                             {"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY", "dt_DDMMYYYY", "dt_YYMMDD", "dt_YYYMMDD"});
  return info;
}

const EnumInfo& CheckDuplicateEnum() {
  static const EnumInfo info("TCheckDuplicate", {"cd_None", "cd_CheckCase", "cd_CaseInsensitive"});
  return info;
}
