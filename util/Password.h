#pragma once
// The scrambled form of database passwords in the server settings file: two hexadecimal digits
// per byte, each byte rotated by its position (1-based) modulo 8. The bytes are the password in
// the system's ANSI code page (AnsiCodePage: windows-1252 on an English installation), so files
// written on the suite's other installations keep decoding.

#include <string>
#include <string_view>

// Stands for the empty password in scrambled form.
inline constexpr std::string_view EmptyPasswordMarker = "PS_Liv_HxDeaoOwfs_XdxVcgaOdstPaUvylb";
// What DecodePassword answers for a text that is no scrambled password.
inline constexpr std::string_view PasswordErrorMarker = "KW_Say_Password_Error";

// The scrambled form (lower-case digits) of a UTF-8 password.
std::string EncodePassword(std::string_view password);
// The UTF-8 password; PasswordErrorMarker, with an alert report, when a digit pair is not
// hexadecimal or the ANSI code page cannot be converted. Bytes that are no character of the
// code page become U+FFFD.
std::string DecodePassword(std::string_view scrambled);
