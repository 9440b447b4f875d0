# Run by `cmake --install` (the rules of cmake/OrmelinInstall.cmake): what the install of a build
# folder made, kept in that folder for scripts/uninstall.sh, one path a line, as written:
#   install_destination.txt  where the install went ($DESTDIR and the prefix, made absolute)
#   install_files.txt        every file it installed
#   install_folders.txt      every folder it made, that was not there before it
# No path ever passes through a CMake list, which would split it at ";". An install into the
# place of the last, not yet uninstalled, keeps what that one recorded while it is still
# there; any other install starts a record of its own. The uninstall removes the record, so a
# folder made again after it is the user's.
include_guard(GLOBAL)
# The functions keep the policies of their definition: quoted words are never variables.
cmake_policy(VERSION 3.25)

# `folder` below the prefix unless it is absolute, with `root` before it: $DESTDIR where the
# install writes, nothing where the installed program is found.
function(_ormelin_placed out root folder)
  if(IS_ABSOLUTE "${folder}")
    set(${out} "${root}${folder}" PARENT_SCOPE)
  else()
    set(${out} "${root}${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()

# `folder` as the install writes it: placed below $DESTDIR, then absolute and without "." or
# ".." parts, as cmake --install itself resolves it.
function(_ormelin_install_path out folder)
  _ormelin_placed(path "$ENV{DESTDIR}" "${folder}")
  get_filename_component(path "${path}" ABSOLUTE)
  string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Stops the install, before anything is installed, with what is wrong with `path` (the further
# arguments, joined) and what to do.
function(_ormelin_refuse path)
  string(CONCAT problem ${ARGN})
  message(FATAL_ERROR "Nothing was installed: \"${path}\" ${problem} Choose another place with --prefix, "
                      "for example: cmake --install build --prefix ~/.local")
endfunction()

# The lines of the record `file` that name what is still there: a file (or link) for
# kind "file", a folder that is no link for kind "folder".
function(_ormelin_lines_still_there out file kind)
  set(kept "")
  if(EXISTS "${file}")
    file(READ "${file}" text)
  else()
    set(text "")
  endif()
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${text}" ${next} -1 text)
    endif()
    if(line STREQUAL "")
      continue()
    endif()
    if(kind STREQUAL "folder")
      if(IS_DIRECTORY "${line}" AND NOT IS_SYMLINK "${line}")
        string(APPEND kept "${line}\n")
      endif()
    elseif(EXISTS "${line}" OR IS_SYMLINK "${line}")
      string(APPEND kept "${line}\n")
    endif()
  endwhile()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# First of all: refuses a place the install cannot carry whole, then starts the record.
# `program` is the program's folder and name as installed (relative to the prefix unless
# absolute), which the menu entry names; the further arguments are the folders installed into.
function(ormelin_record_begin buildDir program)
  foreach(folder IN ITEMS "${program}" ${ARGN})
    _ormelin_placed(path "$ENV{DESTDIR}" "${folder}")
    # Control characters (a line break, a tab…) are 00 to 1f and 7f.
    string(HEX "${path}" hex)
    if(hex MATCHES "^(..)*([01].|7f)")
      _ormelin_refuse("${path}" "holds a line break or another control character. The record of an install "
                      "lists one path a line, and a menu entry cannot name such a path.")
    endif()
    if(path MATCHES "\\\\")
      _ormelin_refuse("${path}" "holds a backslash, which cmake --install reads as a folder separator: it "
                      "would write into other folders than the ones named.")
    endif()
  endforeach()

  # The menu entry names the program by its path, in UTF-8, and GLib (the menus of GNOME and
  # most other desktops) looks for the program by that path before it shows the entry; it
  # takes a "%" (written "%%" in the entry) as it stands, so it would find no program.
  _ormelin_placed(path "" "${program}")
  if(path MATCHES "%")
    _ormelin_refuse("${path}" "holds \"%\": the desktop's menu would not find the program there and would not "
                    "show Ormelin.")
  endif()
  # Each character: ASCII, or a lead byte and its continuation bytes naming a code point up to
  # 10FFFF that is no surrogate and no longer than it needs to be.
  set(continuation "[89ab].")
  set(character "[0-7].|(c[2-9a-f]|d.)${continuation}|e0[ab].${continuation}|e[1-9a-cef]${continuation}${continuation}")
  string(APPEND character "|ed[89].${continuation}|f0[9ab].${continuation}${continuation}")
  string(APPEND character "|f[1-3]${continuation}${continuation}${continuation}|f48.${continuation}${continuation}")
  string(HEX "${path}" hex)
  if(NOT hex MATCHES "^(${character})*$")
    _ormelin_refuse("${path}" "is not UTF-8 text, which a menu entry must be: the desktop's menu would not "
                    "show Ormelin.")
  endif()

  _ormelin_install_path(destination "")
  set(files "")
  set(folders "")
  if(EXISTS "${buildDir}/install_destination.txt")
    file(READ "${buildDir}/install_destination.txt" earlier)
    if(earlier STREQUAL "${destination}\n")
      _ormelin_lines_still_there(files "${buildDir}/install_files.txt" file)
      _ormelin_lines_still_there(folders "${buildDir}/install_folders.txt" folder)
    endif()
  endif()
  file(WRITE "${buildDir}/install_destination.txt" "${destination}\n")
  file(WRITE "${buildDir}/install_files.txt" "${files}")
  file(WRITE "${buildDir}/install_folders.txt" "${folders}")
endfunction()

# Before installing into `folder`: records it and each of its parents that is not there yet.
function(ormelin_record_folder buildDir folder)
  _ormelin_install_path(path "${folder}")
  set(made "")
  while(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
    string(APPEND made "${path}\n")
    cmake_path(GET path PARENT_PATH parent)
    if(parent STREQUAL path)
      break()
    endif()
    set(path "${parent}")
  endwhile()
  file(APPEND "${buildDir}/install_folders.txt" "${made}")
endfunction()

# Once the file `name` is installed into `folder`: records it.
function(ormelin_record_file buildDir folder name)
  _ormelin_install_path(path "${folder}")
  string(APPEND path "/${name}")
  file(READ "${buildDir}/install_files.txt" record)
  string(FIND "\n${record}" "\n${path}\n" listed)
  if(listed EQUAL -1)
    file(APPEND "${buildDir}/install_files.txt" "${path}\n")
  endif()
endfunction()
