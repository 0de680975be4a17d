/*
 * Opens the recipients dialog for a requester, fills it from the current XML and returns the
 * dialog's new XML only when the user confirms with OK.
 */
#include "KwNotify.h"

#include "ScopeEnd.h"
#include "TfrmBaseGene.h"
#include "TfrmNotify.h"

std::string EditNotifyRecipients(TfrmBaseGene* requester, const std::string& currentXml,
                                 const std::string& portalSwitch, const std::string& portalAddress) {
  auto* dialog = CreateObject<TfrmNotify>(requester);
  // Frees the dialog on every way out, including an exception from Setup, LoadRecipients or
  // ShowModal.
  ScopeEnd freeDialog([dialog] { dialog->Free(); });
  dialog->Setup(requester, portalSwitch, portalAddress);
  dialog->LoadRecipients(currentXml);
  if (dialog->ShowModal() != mrOk) return currentXml;
  return dialog->ResultXml();
}
