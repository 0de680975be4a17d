#pragma once
// The tree of a form description, as the parser reads it:
//
//   object frmMain: TfrmMain            (or "inherited frmMain: TfrmMain", "inline ...")
//     Caption = 'Main'#13'window'       strings: '...' runs and #nnn character codes
//     Font.Height = -13                 dotted property paths; numbers, identifiers
//     BorderIcons = [biSystemMenu]      sets
//     Items.Strings = ( 'a' 'b' )       string lists
//     Columns = < item Caption = 'x' end >   collections
//     object btnOk: TButton ... end     nested components
//   end
//
// Every node keeps the line and column it starts at, for error messages.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// An error in a form description: "file(line:column): message".
class EFormDescriptionError : public std::runtime_error {
 public:
  EFormDescriptionError(const std::string& file, int line, int column, const std::string& message);
  const std::string& File() const { return FFile; }
  int Line() const { return FLine; }
  int Column() const { return FColumn; }
  const std::string& Message() const { return FMessage; }

 private:
  std::string FFile;
  int FLine;
  int FColumn;
  std::string FMessage;
};

struct FormPosition {
  int Line = 1;
  int Column = 1;
};

struct FormProperty;

struct FormValue {
  enum class Kind { Integer, Float, String, Ident, Set, List, Collection, Binary };
  Kind ValueKind = Kind::Integer;
  FormPosition Position;
  int64_t Integer = 0;
  double Float = 0;
  std::string Text;                                   // String (UTF-8), Ident, Binary (bytes)
  std::vector<std::string> SetItems;                  // Set
  std::vector<FormValue> Items;                       // List
  std::vector<std::vector<FormProperty>> Collection;  // Collection: the properties of each item
};

struct FormProperty {
  std::string Name;  // possibly dotted: "Font.Name"
  FormValue Value;
  FormPosition Position;
};

struct FormObject {
  enum class Kind { Object, Inherited, Inline };
  Kind ObjectKind = Kind::Object;
  std::string Name;
  std::string ClassName;
  FormPosition Position;
  std::vector<FormProperty> Properties;
  std::vector<FormObject> Children;
};
