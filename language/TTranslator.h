#pragma once
// Converts Chinese text between simplified (GB) and traditional (Big5) characters through the
// suite's translator library "Ravedadivi.dll" (libRavedadivi.so), loaded by name when the
// translator is made and unloaded with it. Texts are UTF-8.

#include <stdexcept>
#include <string>
#include <string_view>

#include "DynamicLibrary.h"

class ETranslatorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TTranslator {
 public:
  // Loads the library and binds its conversions. The library is looked for in the usual order
  // (the folder of this module, then the system's search path), or only in `folder` when one is
  // given. Raises ETranslatorError "Load Library Ravedadivi.dll Error!" when it does not load
  // and "Get Library Procedure Address Error!" when an export is missing.
  explicit TTranslator(std::string_view folder = {});

  // Simplified to traditional ("简体中文" gives "簡體中文"). Raises ETranslatorError when the
  // library refuses the text (not valid UTF-8, or its dictionaries cannot be read).
  std::string ToBig5(const std::string& text) const;
  // Traditional to simplified; raises as ToBig5 does.
  std::string ToGB(const std::string& text) const;

 private:
  using TConvert = char*(const char*);
  using TFree = void(char*);

  static DynamicLibrary LoadLibrary(std::string_view folder);
  template <class F>
  F* Bind(const char* name) const;
  std::string Convert(TConvert* convert, const std::string& text) const;
  std::string ConvertPiece(TConvert* convert, const std::string& piece) const;

  DynamicLibrary FLibrary;
  TConvert* FGBtoBIG5;
  TConvert* FBIG5toGB;
  TFree* FFree;
};
