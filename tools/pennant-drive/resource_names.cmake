# Writes OUT: one C++ table entry {"NAME", NAME} for every number that
# resources/resource.h (IN) defines, so that scripts may name controls,
# commands and dialog templates as the program's sources do. The value is the
# macro itself: the compiler, not this script, reads the numbers.
file(STRINGS "${IN}" lines REGEX "^#define [A-Z][A-Z0-9_]* +[0-9]+")
set(table "// Made from resources/resource.h by resource_names.cmake at build time.\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^#define ([A-Z][A-Z0-9_]*) .*" "\\1" name "${line}")
  string(APPEND table "{\"${name}\", ${name}},\n")
endforeach()
file(WRITE "${OUT}.new" "${table}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
