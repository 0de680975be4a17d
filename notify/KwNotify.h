#pragma once
// The entry of the recipients dialog for the option layer's notify button.

#include <string>

class TfrmBaseGene;

// Shows the recipients dialog modally, owned by `requester` (whose lookups, user and company it
// uses), filled from `currentXml`. With OK the answer is the XML the dialog built ("N" for no
// recipients); otherwise `currentXml` unchanged. The portal's users are offered when
// `portalSwitch` is "Y" and `portalAddress` is not empty, the system's users otherwise.
std::string EditNotifyRecipients(TfrmBaseGene* requester, const std::string& currentXml,
                                 const std::string& portalSwitch, const std::string& portalAddress);
