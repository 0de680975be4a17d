// libFuzzer entry for the registry file reader: any text gives a registry; every key written in
// a section header of a known root opens, with every key above it, and each value reads back as
// the kind it was stored as.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Registry.h"
#include "Text.h"

namespace {

struct HeaderKey {
  RegistryRoot Root;
  std::string Path;
};

// The keys named by the text's section headers, read as a person would read the file.
std::vector<HeaderKey> HeaderKeys(std::string_view text) {
  std::vector<HeaderKey> keys;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.starts_with('[') || line.rfind(']') == std::string::npos) continue;
    std::string path = line.substr(1, line.rfind(']') - 1);
    for (auto [name, root] : {std::pair{"HKEY_LOCAL_MACHINE\\", RegistryRoot::LocalMachine},
                              std::pair{"HKEY_CLASSES_ROOT\\", RegistryRoot::ClassesRoot}})
      if (path.size() > std::string_view(name).size() && SameText(path.substr(0, std::string_view(name).size()), name))
        keys.push_back({root, path.substr(std::string_view(name).size())});
  }
  return keys;
}

void CheckKey(const RegistryKey& key) {
  for (std::string_view name : {"", "ClientPath", "ServerPath", "Retries", "ProfileType"}) {
    const RegistryValue* value = key.FindValue(name);
    if (!value) {
      if (key.ValueExists(name) || key.ReadDWord(name) || !key.ReadString(name).empty()) std::abort();
      continue;
    }
    bool isNumber = value->Type == RegistryValue::Kind::DWord;
    if (isNumber != key.ReadDWord(name).has_value()) std::abort();
    if (!isNumber && key.ReadString(name) != value->Text) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Registry registry = Registry::Parse(text);
  if (auto key = registry.OpenKeyReadOnly(RegistryRoot::LocalMachine, "Software\\KWT\\Orvane")) CheckKey(*key);
  if (text.size() > 4096) return 0;  // the header walk below is for short texts
  for (const HeaderKey& header : HeaderKeys(text)) {
    std::string path = header.Path;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    auto key = registry.OpenKeyReadOnly(header.Root, path);
    if (!key) std::abort();
    CheckKey(*key);
    for (size_t slash = path.rfind('\\'); slash != std::string::npos && slash > 0; slash = path.rfind('\\', slash - 1)) {
      std::string parent = path.substr(0, slash);
      if (parent.find_first_not_of('\\') == std::string::npos) continue;  // the root itself is no key
      if (!registry.OpenKeyReadOnly(header.Root, parent)) std::abort();
    }
  }
  return 0;
}
