# Run by `cmake --install` (see CMakeLists.txt): writes the menu entry with the installed
# program's path in Exec, so that the entry starts the program installed with it whether or
# not that folder is on the PATH (GLib leaves out an entry whose program it cannot find, and
# ~/.local/bin often is not on it). Written when installing, since the prefix may be given to
# cmake --install. Expects ormelinBindir, ormelinDatadir, ormelinSource and ormelinBinary.
set(bindir "${ormelinBindir}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(datadir "${ormelinDatadir}")
if(NOT IS_ABSOLUTE "${datadir}")
  set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
endif()
set(program "${bindir}/ormelin")
# A path the entry cannot carry (a line break, "%", bytes that are not UTF-8) was refused
# before anything was installed (cmake/InstallRecord.cmake). The Exec rules: a path of plain
# characters stands as it is; any other is quoted, with a backslash before " ` $ and \ inside
# the quotes; then the value as a whole escapes every backslash once more, and % doubles so
# it is no field code.
if(program MATCHES "^[A-Za-z0-9/._+,:@=_-]+$")
  set(ORMELIN_EXEC "${program}")
else()
  set(quoted "${program}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "\"${quoted}\"")
  string(REPLACE "%" "%%" ORMELIN_EXEC "${quoted}")
endif()
# Each prefix gets its own copy in the build folder: installs into two prefixes may run at once.
string(MD5 prefixKey "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${ormelinBinary}/entry-${prefixKey}/com.drune.ormelin.desktop")
configure_file("${ormelinSource}/com.drune.ormelin.desktop.in" "${entry}" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${entry}")
file(REMOVE_RECURSE "${ormelinBinary}/entry-${prefixKey}")
