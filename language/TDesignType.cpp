/*
 * Registers the printable names of TDesignType, in the enum's declaration order.
 */
#include "TDesignType.h"

#include "EnumInfo.h"

const EnumInfo& DesignTypeEnum() {
  static const EnumInfo names("TDesignType", {"dtClient", "dtServer"});
  return names;
}
