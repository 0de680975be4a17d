#pragma once
// The portal's answer to "PORTAL.getAllUser", read as a foreign XML text (a declaration and
// document type are added when missing):
//   <... ><Status code="0" Description=".."/> ... <Record><Field name="Id" value=".."/>
//   <Field name="Name" value=".."/></Record> ...

#include <string>
#include <string_view>

#include "Variant.h"

class TPortalAnswer {
 public:
  // True when the first Status element with a code has code "0". Otherwise false, with the
  // Description of the first Status element that has one (empty when none has).
  static bool Succeeded(std::string_view answer, std::string& description);

  // The users as a one-dimensional array (from 0) of [code, name] arrays, in document order: one
  // per Record element, the value attributes of its first Field children named "Id" and "Name"
  // (an absent field reads as empty). Records without a code are left out: nobody could be
  // notified through them. Empty (no array) when there is none.
  static Variant Users(std::string_view answer);
};
