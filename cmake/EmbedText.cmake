# Run as a script: cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=Function -P EmbedText.cmake
# Writes OUTPUT, a C++ source whose tome::NAME() gives INPUT's bytes, so that
# a text file ships inside a program as it is in the source tree.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
get_filename_component(source ${INPUT} NAME)
file(WRITE ${OUTPUT}.new
  "// Generated from ${source} at build time.\n"
  "#include <string_view>\n\n"
  "namespace tome {\n\n"
  "std::string_view ${NAME}() {\n"
  "  static constexpr char kText[] = {\n    ${bytes}'\\0'};\n"
  "  return {kText, sizeof kText - 1};\n"
  "}\n\n"
  "}  // namespace tome\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
