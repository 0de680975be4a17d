#pragma once
// Where the language files are and the message texts in them.
//
// The language folder is <installation folder>/MultiLanguage/<CHS|CHT|ENG>/, the code chosen by
// the installation's UICodePage (936, 950, 437); it is empty when the code page has none or the
// folder does not exist. A language file is the folder + package name + ".Lng".

#include <string>
#include <string_view>

#include "TDesignType.h"

// The language folder of the client's or the server's installation (ending in "/"), or empty.
std::string GetLanguageFolder(TDesignType designType);
// The language code of a UI code page ("936" -> "CHS", "950" -> "CHT", "437" -> "ENG"); empty
// for any other.
std::string LanguageCode(std::string_view uiCodePage);
// The text of the message `identifier` (the Msg attribute of the first element of that name) in
// the package's language file; `defaultText` when the file is missing, unreadable or has no such
// message. A present but empty Msg gives an empty text.
std::string GetLangMsg(TDesignType designType, std::string_view packageName, std::string_view identifier,
                       const std::string& defaultText);
