/*
 * Replaces libxml2's structured error handler for this thread with Collect while a trap lives, and
 * puts the saved handler and context back when it is destroyed. Since each trap restores the one
 * before it, nested traps must end in reverse order of creation.
 */
#include "XmlErrorTrap.h"

#include <libxml/xmlerror.h>

#include <string_view>

XmlErrorTrap::XmlErrorTrap() : FOldHandler(xmlStructuredError), FOldContext(xmlStructuredErrorContext) {
  xmlSetStructuredErrorFunc(this, &XmlErrorTrap::Collect);
}

XmlErrorTrap::~XmlErrorTrap() { xmlSetStructuredErrorFunc(FOldContext, FOldHandler); }

void XmlErrorTrap::Collect(void* trap, _xmlError* error) {
  XmlParseError& first = static_cast<XmlErrorTrap*>(trap)->FFirst;
  // Only the first report of level error or fatal is kept; warnings and every later report are
  // ignored.
  if (first.Failed() || !error || error->level < XML_ERR_ERROR) return;
  std::string_view message = error->message ? error->message : "unknown XML error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.remove_suffix(1);
  first.Code = error->code != 0 ? error->code : XML_ERR_INTERNAL_ERROR;
  first.Reason = std::string(message);
  first.Line = error->line;
  // libxml2 puts the column of a parser error in int2.
  first.Column = error->int2;
}
