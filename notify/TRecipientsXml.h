#pragma once
// The list of users a finished job notifies, as the XML text that travels with the job:
//   <?xml version="1.0" encoding="GB2312"?><Root><R1 ID=".." Name=".." Mob=".." Mail=".."
//   Type="5" Msg="YNN"/>...</Root>
// one element per recipient, or the single character "N" for a list without recipients.

#include <string>
#include <string_view>
#include <vector>

struct TRecipient {
  std::string ID;    // user code
  std::string Name;
  std::string Mob;   // mobile number
  std::string Mail;  // e-mail address
  std::string Type;  // "1" system user, "5" portal user, empty when none is set
  std::string Msg;   // "Y"/"N" each: by system message, by text message, by e-mail

  bool operator==(const TRecipient&) const = default;
};

class TRecipientsXml {
 public:
  static constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
  static constexpr std::string_view EmptyList = "N";

  // Every recipient element of the root ("R" followed by digits), in document order, whatever
  // numbers they carry: lists written with gaps in their numbering and lists of older versions
  // read back whole. Absent attributes read as empty. Text that is not XML (the "N" of an empty
  // list, an empty or damaged text) reads as no recipients.
  static std::vector<TRecipient> Read(std::string_view xml);

  // The recipients numbered R1, R2, ... in order, skipping those without a user code; Mob, Mail
  // and Type only when not empty; "N" when none is left. Raises EXmlError for a text XML cannot
  // hold (a control character).
  static std::string Write(const std::vector<TRecipient>& recipients);
};
