/*
 * Maps an installation's UI code page to a language code and folder, and reads message texts from
 * the XML language files in that folder. ReadInstallation picks the server or the client settings
 * by design type, and both public lookups build on it. Each failure ends in an empty folder or in
 * the caller's default text, never in an exception.
 */
#include "LanguageFiles.h"

#include <exception>
#include <memory>

#include "FilePath.h"
#include "TOrvaneIniC.h"
#include "TOrvaneIniS.h"
#include "Text.h"
#include "XmlDocument.h"
#include "XmlText.h"

namespace {

struct Installation {
  std::string Folder;
  std::string UICodePage;
};

Installation ReadInstallation(TDesignType designType) {
  if (designType == dtServer) {
    TOrvaneIniS settings;
    return {settings.ServerPath(), settings.UICodePage()};
  }
  TOrvaneIniC settings;
  return {settings.ClientPath(), settings.UICodePage()};
}

}  // namespace

std::string LanguageCode(std::string_view uiCodePage) {
  static const std::pair<const char*, const char*> Codes[] = {{"936", "CHS"}, {"950", "CHT"}, {"437", "ENG"}};
  for (const auto& [codePage, code] : Codes)
    if (SameText(uiCodePage, codePage)) return code;
  return {};
}

std::string GetLanguageFolder(TDesignType designType) {
  Installation installation = ReadInstallation(designType);
  std::string code = LanguageCode(installation.UICodePage);
  if (code.empty()) return {};
  std::string folder = IncludeTrailingSlash(installation.Folder) + "MultiLanguage/" + code + "/";
  // A folder that does not exist yields empty, like an unknown code page.
  return DirectoryExists(folder) ? folder : std::string();
}

std::string GetLangMsg(TDesignType designType, std::string_view packageName, std::string_view identifier,
                       const std::string& defaultText) {
  std::string fileName = GetLanguageFolder(designType) + std::string(packageName) + ".Lng";
  if (!FileExists(fileName)) return defaultText;
  try {
    // The identifier goes into an XPath query: anything but an XML name is no message.
    CheckXmlName(identifier);
    XmlDocument document = XmlDocument::Load(fileName);
    XmlNode root = document.Root();
    if (!root) return defaultText;
    // For example, identifier "NoData" reads the Msg attribute of the first NoData element
    // anywhere in the document.
    XmlNode message = root.SelectSingleNode("//" + std::string(identifier) + "/@Msg");
    return message ? message.Text() : defaultText;
  } catch (const std::exception&) {
    return defaultText;
  }
}
