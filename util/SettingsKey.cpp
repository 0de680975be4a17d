/*
 * Opens the suite's installation key under the local-machine root, for reading only.
 */
#include "SettingsKey.h"

#include "Registry.h"

std::optional<RegistryKey> OpenSettingsKey() {
  return Registry::Load().OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software\\KWT\\Orvane");
}
