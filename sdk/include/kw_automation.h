#ifndef KW_AUTOMATION_H
#define KW_AUTOMATION_H
/*
 * Driving a plug-in's forms without a display: the members of the automation object that the
 * entry KW_ENTRY_AUTOMATION ("GetAutomationObject") answers. A host calls them through the
 * object's Invoke (kw_abi.h) with KW_INVOKE_METHOD; member names ignore letter case; arguments are
 * variants in the order listed; a failing call answers -1 with the reason as error text (a missing
 * component, a disabled control, an argument of the wrong kind, ...). Everything runs on the
 * host's user-interface thread, and a call returns once the plug-in has handled it, including any
 * modal dialog it opened meanwhile (see the modal driver below).
 *
 * Name paths: a form's name followed by components, child controls or object properties, joined
 * by ".": "frmZelr07.sp01.BeginEdit", "frmZelr07.Panel1.btnOk". The first part "@" (or "") means
 * the active form: the innermost modal form, else the form that has the focus. A message dialog
 * has buttons named OK, Cancel, Yes, No, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help and
 * the label "Message" holding its text, so "@.Message" / "Caption" reads the text of the dialog
 * being shown and "@.OK" clicks it.
 *
 * Members                                    arguments -> result
 *   Exists          path -> Boolean: the path leads to a component
 *   ClassName       path -> text: the component's class name ("TMaskEdit")
 *   Read            path, property -> the property's value; property may be a dotted path
 *                   ("Font.Name"); texts come back as wide strings
 *   ReadText        path, property -> the property's value as text
 *   Write           path, property, value: sets the property (no user events are simulated)
 *   Focus           path: gives the control the keyboard focus
 *   Type            path, text: focuses the control and types the text character by character,
 *                   so that its key and change events fire
 *   PressKey        key [, modifiers]: one key press to the focused control of the active form,
 *                   through the form's key preview. key: a virtual-key code (integer) or one of
 *                   the names Enter, Esc, Tab, Space, Back, Delete, Insert, Home, End, PageUp,
 *                   PageDown, Left, Up, Right, Down, F1 ... F12, or a single letter or digit.
 *                   modifiers: a text of Shift, Ctrl, Alt joined by "+" ("Ctrl+Shift"), or an
 *                   integer of the KW_SHIFT_ bits below
 *   Click           path: a left click in the middle of a visible, enabled control
 *   DoubleClick     path
 *   ChooseItem      path, item: selects the item of that text in a list, combo box, radio group
 *   ProcessMessages —: delivers the posted messages (a form closing itself goes now)
 *   AnswerNextDialog button: the next modal form is answered by clicking its component of that
 *                   name, before the modal driver is asked
 *   PendingAnswers  — -> integer: answers queued and not used yet
 *   SetModalDriver  driver: installs the host's modal driver, an object of the host (a dispatch
 *                   object, see below); an empty or null value removes it
 *   ModalForm       — -> text: the name of the innermost modal form, "" when none
 *   ActiveForm      — -> text: the name of the active form (see "@"), "" when none
 *   FocusedControl  — -> text: the name of the control with the focus on the active form, ""
 *
 * The modal driver. Without a display nobody can close a modal form (the report form shown with
 * ShowFormModal, a message dialog, a dialog of the plug-in), so the modal loop asks the host: once
 * per round of the loop, when no queued AnswerNextDialog answer is left, it calls the driver's
 * method KW_MODAL_STEP ("ModalStep") with three texts: the modal form's name, its class name and
 * its caption. The driver acts on the form through this object, with paths starting "@" (click a
 * button, type, write ModalResult); the loop ends as soon as the form's ModalResult is set. A
 * driver answering -1 ends the loop: the call that opened the modal form fails with the driver's
 * text. A driver that never closes the form is stopped after a bounded number of rounds.
 * Without a driver and without queued answers a modal form fails at once instead of waiting.
 * The object holds one reference on the driver until another is installed or the automation
 * object is released.
 */

#include "kw_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KW_MODAL_STEP "ModalStep"

/* Bits of an integer modifiers argument of PressKey. */
enum { KW_SHIFT_SHIFT = 1, KW_SHIFT_ALT = 2, KW_SHIFT_CTRL = 4 };

/* Modal results a driver may write into a form's ModalResult. */
enum { KW_MR_OK = 1, KW_MR_CANCEL = 2, KW_MR_YES = 6, KW_MR_NO = 7 };

#ifdef __cplusplus
}
#endif

#endif
