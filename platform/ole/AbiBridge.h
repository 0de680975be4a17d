#pragma once
// Bridging between the C interface (KwVariant, wide strings, KwDispatch) and the C++ Variant and
// Dispatch, in both directions. Every conversion is a deep copy; who owns what is stated per
// function. Texts are UTF-8 on the C++ side and UTF-16 in C wide strings; 8-bit strings keep their
// bytes and code page unchanged.

#include <string>
#include <string_view>

#include "Dispatch.h"
#include "Variant.h"
#include "kw_abi.h"

// A C++ copy of a C variant; a by-reference variant is followed and its target's value copied.
// The source stays the caller's. Raises EVariantError for a type or array the C++ variant cannot
// hold and ECodePageError for a wide string that is not valid UTF-16.
Variant FromKwVariant(const KwVariant& source);

// Clears `dest` and stores a deep copy of `source` in it (references followed); `dest` then owns
// the copy. On failure `dest` is left as it was and the error is raised (ECodePageError for a
// text that is not valid UTF-8, std::bad_alloc when the runtime is out of memory).
void ToKwVariant(const Variant& source, KwVariant& dest);

// UTF-8 text of a wide string (NULL is empty). The string stays the caller's.
std::string FromKwWideString(const KwWideChar* text);
// A new wide string the caller frees with KwWideStringFree.
KwWideString ToKwWideString(std::string_view utf8);

// A C++ object that forwards to the C object and holds one reference on it (nullptr for NULL).
// Errors the C object reports become EOleException with its text. An object that was made by
// ToKwDispatch answers the original C++ object.
DispatchPtr FromKwDispatch(KwDispatch* object);

// A C object that forwards to the C++ object and keeps it alive; the caller receives one reference
// and releases it with KwDispatchRelease (NULL for nullptr). Every exception of the C++ object is
// caught and handed to the C caller as error text; nothing unwinds through C. An object that was
// made by FromKwDispatch answers the original C object.
KwDispatch* ToKwDispatch(const DispatchPtr& object);
