#pragma once
// Whose installation settings a code converter or a language controller follows: the client's
// (registry value ClientPath, OrvaneC.ini) or the server's (ServerPath, OrvaneS.ini).

#include <cstdint>

class EnumInfo;

enum TDesignType : uint8_t { dtClient, dtServer };

const EnumInfo& DesignTypeEnum();
