/*
 * Builds an in-memory registry from REGEDIT4-style text. Parse walks the lines, AddKey creates the
 * key for each section header together with every key above it, and ReadQuoted and ReadData decode
 * value lines into RegistryValue entries on the current key. All keys live in one map under KeyId,
 * which is the root number plus the upper-cased path. Because of that, OpenKeyReadOnly ignores
 * letter case and backslashes at either end. Load reads the file again on each call, and
 * ProgIDLibraryPath relies on it.
 */
#include "Registry.h"

#include <cstdlib>

#include "FilePath.h"
#include "Text.h"

namespace {

// Only these two roots are known. A section under any other root leaves no current key, so its
// values are skipped.
std::optional<RegistryRoot> RootByName(std::string_view name) {
  if (SameText(name, "HKEY_LOCAL_MACHINE")) return RegistryRoot::LocalMachine;
  if (SameText(name, "HKEY_CLASSES_ROOT")) return RegistryRoot::ClassesRoot;
  return std::nullopt;
}

// Key paths without the backslashes at either end.
std::string_view StripSlashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

// A quoted string starting at text[0] == '"'; moves `text` past the closing quote. "\\" and "\""
// are escapes; any other backslash stands for itself, as hand-written paths often have it.
std::optional<std::string> ReadQuoted(std::string_view& text) {
  std::string result;
  // Example: "C:\tmp\\a\"b" reads as C:\tmp\a"b. When no closing quote is found, nothing is
  // returned and text is left unchanged.
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      text.remove_prefix(i + 1);
      return result;
    }
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) c = text[++i];
    result += c;
  }
  return std::nullopt;
}

std::optional<RegistryValue> ReadData(std::string_view data) {
  if (data.starts_with('"')) {
    std::optional<std::string> text = ReadQuoted(data);
    if (!text) return std::nullopt;
    return RegistryValue{RegistryValue::Kind::String, *text, 0};
  }
  // Accepts one to eight hex digits without sign, passed with a "$" prefix. "dword:" with nothing
  // after it fails the length test.
  if (data.size() > 6 && SameText(data.substr(0, 6), "dword:")) {
    std::string digits = Trim(data.substr(6));
    int64_t number = 0;
    if (digits.empty() || digits.size() > 8 || digits.front() == '-' || digits.front() == '+' ||
        !TryStrToInt64("$" + digits, number))
      return std::nullopt;
    return RegistryValue{RegistryValue::Kind::DWord, {}, static_cast<uint32_t>(number)};
  }
  return std::nullopt;
}

}  // namespace

std::string Registry::DefaultFileName() {
  if (const char* file = std::getenv("KW_REGISTRY_FILE"); file && *file) return file;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/kwt/registry.reg";
}

Registry Registry::Load() { return LoadFile(DefaultFileName()); }

Registry Registry::LoadFile(const std::string& fileName) { return Parse(ReadTextFile(fileName)); }

std::string Registry::KeyId(RegistryRoot root, std::string_view path) {
  // Example: ClassesRoot and "\Foo\bar\" give 1\FOO\BAR.
  return std::to_string(static_cast<int>(root)) + "\\" + UpperCase(StripSlashes(path));
}

RegistryKey& Registry::AddKey(RegistryRoot root, std::string_view path) {
  path = StripSlashes(path);
  // Each ancestor is added empty, e.g. "A\B\C" adds "A" and "A\B" first, so keys above a written
  // key open. try_emplace keeps the values of ancestors that already exist.
  for (size_t slash = path.find('\\'); slash != std::string_view::npos; slash = path.find('\\', slash + 1))
    FKeys.try_emplace(KeyId(root, path.substr(0, slash)));
  return FKeys[KeyId(root, path)];
}

Registry Registry::Parse(std::string_view text) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (text.starts_with(bom)) text.remove_prefix(bom.size());
  Registry registry;
  RegistryKey* current = nullptr;
  bool continued = false;  // the previous line ended in "\": this one belongs to a skipped value
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    bool wasContinued = continued;
    // Only value lines and their continuations continue: any other line ending in "\" (a comment,
    // an unreadable line) does not take the next line, and a key line is never taken.
    bool keyLine = line.starts_with('[');
    continued = line.ends_with('\\') && !keyLine && (wasContinued || line.front() == '"' || line.front() == '@');
    // A continuation line is dropped unless it opens a key, in which case it is read as a new
    // section.
    if ((wasContinued && !keyLine) || line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      current = nullptr;
      // rfind takes the last "]", so a path that holds "]" stays whole.
      size_t close = line.rfind(']');
      if (close == std::string::npos) continue;
      std::string_view path = std::string_view(line).substr(1, close - 1);
      size_t slash = path.find('\\');
      std::optional<RegistryRoot> root = RootByName(path.substr(0, slash));
      // A header naming only the root, e.g. [HKEY_LOCAL_MACHINE], gets the empty path, the root's
      // own key. Otherwise the leading backslash of the rest is removed by AddKey.
      if (root) current = &registry.AddKey(*root, slash == std::string_view::npos ? "" : path.substr(slash));
      continue;
    }
    // Value lines under an unknown root, or after a header without "]", are skipped.
    if (!current) continue;
    std::string_view rest = line;
    std::string name;
    if (rest.starts_with('@')) {
      rest.remove_prefix(1);
    } else if (rest.starts_with('"')) {
      std::optional<std::string> quoted = ReadQuoted(rest);
      if (!quoted) continue;
      name = *quoted;
    } else {
      continue;
    }
    std::string after = Trim(rest);
    if (!after.starts_with('=')) continue;
    // An unreadable value is dropped but the current key stays, so later lines still land in it.
    // SetValue replaces an earlier value of the same name.
    if (std::optional<RegistryValue> value = ReadData(Trim(std::string_view(after).substr(1))))
      current->SetValue(name, std::move(*value));
  }
  return registry;
}

std::optional<RegistryKey> Registry::OpenKeyReadOnly(RegistryRoot root, std::string_view path) const {
  auto it = FKeys.find(KeyId(root, path));
  if (it == FKeys.end()) return std::nullopt;
  // The key is returned as a copy, so callers cannot change the loaded registry through it.
  return it->second;
}

std::string ProgIDLibraryPath(std::string_view progId) {
  // Blank names are refused before any file is read.
  if (Trim(progId).empty()) return {};
  std::optional<RegistryKey> key =
      Registry::Load().OpenKeyReadOnly(RegistryRoot::ClassesRoot, std::string(progId) + "\\InprocServer32");
  return key ? ToPosixPath(key->ReadString("")) : std::string();
}
