# Writes a C++ source that registers form-description files at start-up.
#   cmake -DOUTPUT=<file.cpp> -DSYMBOL=<anchor> -DFILES=<a.dfm;b.dfm> -P EmbedFormDescriptions.cmake
# Each file becomes a byte array, registered under its file name; the class it describes is read
# from its first line when it is registered. SYMBOL names a function the build keeps linked.
set(_body "")
set(_calls "")
set(_index 0)
foreach(_file IN LISTS FILES)
  file(READ "${_file}" _hex HEX)
  string(LENGTH "${_hex}" _length)
  if(_length EQUAL 0)
    message(FATAL_ERROR "Form description ${_file} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  get_filename_component(_name "${_file}" NAME)
  string(APPEND _body "const unsigned char Description${_index}[] = {${_bytes}};\n")
  string(APPEND _calls "  RegisterFormResource(\"${_name}\", std::string_view(reinterpret_cast<const char*>(Description${_index}), sizeof Description${_index}));\n")
  math(EXPR _index "${_index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from form descriptions; do not edit.\n#include <string_view>\n\n#include \"FormResources.h\"\n\nnamespace {\n${_body}\nconst bool Registered = [] {\n${_calls}  return true;\n}();\n}  // namespace\n\nextern \"C\" int ${SYMBOL}() { return Registered ? 1 : 0; }\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
