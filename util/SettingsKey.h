#pragma once
// The registry key of the suite's installation (HKEY_LOCAL_MACHINE\Software\KWT\Orvane), which
// names the client's and the server's installation folders.

#include <optional>

#include "RegistryKey.h"

std::optional<RegistryKey> OpenSettingsKey();
