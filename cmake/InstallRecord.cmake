# Run by `cmake --install` (the rules of cmake/OrmelinInstall.cmake): what each install made,
# for scripts/uninstall.sh, one record per install place, one path a line, as written:
#   install_destination.txt  where the install went ($DESTDIR and the prefix, made absolute)
#   install_files.txt        every file it installed
#   install_folders.txt      every folder it made, that was not there before it
# An install by root (without $DESTDIR) keeps its record in the place itself, in
# share/ormelin, where only root can write when the place is root's: an uninstall with root's
# rights reads no record that another account could have written. The build folder then
# keeps only where that install went (install-<key>-destination.txt, <key> naming the place),
# so that the uninstall finds it. Any other install keeps its record in the build folder, as
# install-<key>-destination.txt, install-<key>-files.txt and install-<key>-folders.txt.
# No path ever passes through a CMake list, which would split it at ";". An install into a
# place that is recorded and not yet uninstalled keeps what that record lists while it is
# still there; the uninstall removes the record, so a folder made again after it is the user's.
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

# Where this install's record goes: `out` the record files' common beginning (a folder and
# the beginning of their names); `inBuild` that of the place's files in the build folder; and
# `pointer` the file in the build folder that names the place when the record is kept in the
# place, else nothing.
function(_ormelin_record_place out inBuild pointer buildDir)
  _ormelin_install_path(destination "")
  string(SHA256 key "${destination}")
  string(SUBSTRING "${key}" 0 16 key)
  set(${inBuild} "${buildDir}/install-${key}-" PARENT_SCOPE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0" AND "$ENV{DESTDIR}" STREQUAL "")
    string(REGEX REPLACE "/$" "" base "${destination}")
    set(${out} "${base}/share/ormelin/install_" PARENT_SCOPE)
    set(${pointer} "${buildDir}/install-${key}-destination.txt" PARENT_SCOPE)
  else()
    set(${out} "${buildDir}/install-${key}-" PARENT_SCOPE)
    set(${pointer} "" PARENT_SCOPE)
  endif()
endfunction()

# Stops the install, before anything is installed, with what is wrong with `path` (the further
# arguments, joined) and what to do.
function(_ormelin_refuse path)
  string(CONCAT problem ${ARGN})
  message(FATAL_ERROR "Nothing was installed: \"${path}\" ${problem} Choose another place with --prefix, "
                      "for example: cmake --install build --prefix ~/.local")
endfunction()

# The lines of the record `file` that name what is still there inside `destination`: a file
# (or link) for kind "file", a folder that is no link for kind "folder".
function(_ormelin_lines_still_there out file kind destination)
  set(kept "")
  if(EXISTS "${file}")
    file(READ "${file}" text)
  else()
    set(text "")
  endif()
  string(REGEX REPLACE "/$" "" base "${destination}")
  string(LENGTH "${base}/" baseLength)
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
    # Only what lies inside the place, named without "." or "..": the place itself is a
    # folder the install may have made.
    string(SUBSTRING "${line}" 0 ${baseLength} beginning)
    if(NOT (beginning STREQUAL "${base}/" OR (kind STREQUAL "folder" AND line STREQUAL destination))
       OR "${line}/" MATCHES "/\\.?\\.?/")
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

# The folders, from `path` up to the install place (no further: what lies above it is not
# the install's to remove), that are not there yet, one a line, `path` first.
function(_ormelin_missing_folders out path)
  _ormelin_install_path(destination "")
  set(made "")
  while(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
    string(APPEND made "${path}\n")
    cmake_path(GET path PARENT_PATH parent)
    if(parent STREQUAL path OR path STREQUAL destination)
      break()
    endif()
    set(path "${parent}")
  endwhile()
  set(${out} "${made}" PARENT_SCOPE)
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
  # The record that the build folder kept as that of its last install, before it kept one per
  # place, becomes the record of its place.
  if(EXISTS "${buildDir}/install_destination.txt" AND EXISTS "${buildDir}/install_files.txt")
    file(STRINGS "${buildDir}/install_destination.txt" earlier LIMIT_COUNT 1)
    string(SHA256 key "${earlier}")
    string(SUBSTRING "${key}" 0 16 key)
    if(NOT EXISTS "${buildDir}/install-${key}-destination.txt")
      foreach(part IN ITEMS files folders destination)
        if(EXISTS "${buildDir}/install_${part}.txt")
          file(RENAME "${buildDir}/install_${part}.txt" "${buildDir}/install-${key}-${part}.txt")
        endif()
      endforeach()
    endif()
  endif()

  _ormelin_record_place(record inBuild pointer "${buildDir}")
  set(files "")
  set(folders "")
  if(EXISTS "${record}destination.txt")
    file(READ "${record}destination.txt" earlier)
    if(earlier STREQUAL "${destination}\n")
      _ormelin_lines_still_there(files "${record}files.txt" file "${destination}")
      _ormelin_lines_still_there(folders "${record}folders.txt" folder "${destination}")
    endif()
  endif()
  if(pointer)
    # Kept in the place: the folders made for it are the install's, made as the install
    # makes its folders (writable by root alone).
    cmake_path(GET record PARENT_PATH recordFolder)
    _ormelin_missing_folders(made "${recordFolder}")
    string(APPEND folders "${made}")
    file(MAKE_DIRECTORY "${recordFolder}")
    while(NOT made STREQUAL "")
      string(FIND "${made}" "\n" end)
      string(SUBSTRING "${made}" 0 ${end} folder)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${made}" ${end} -1 made)
      file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                        WORLD_READ WORLD_EXECUTE)
    endwhile()
    file(WRITE "${pointer}" "${destination}\n")
    file(REMOVE "${inBuild}files.txt" "${inBuild}folders.txt")
  endif()
  file(WRITE "${record}destination.txt" "${destination}\n")
  file(WRITE "${record}files.txt" "${files}")
  file(WRITE "${record}folders.txt" "${folders}")
  if(pointer)
    foreach(part IN ITEMS destination files folders)
      file(CHMOD "${record}${part}.txt" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
  endif()
endfunction()

# Before installing into `folder`: records it and each of its parents that is not there yet.
function(ormelin_record_folder buildDir folder)
  _ormelin_install_path(path "${folder}")
  _ormelin_missing_folders(made "${path}")
  _ormelin_record_place(record inBuild pointer "${buildDir}")
  file(APPEND "${record}folders.txt" "${made}")
endfunction()

# Once the file `name` is installed into `folder`: records it.
function(ormelin_record_file buildDir folder name)
  _ormelin_install_path(path "${folder}")
  string(APPEND path "/${name}")
  _ormelin_record_place(record inBuild pointer "${buildDir}")
  file(READ "${record}files.txt" listed)
  string(FIND "\n${listed}" "\n${path}\n" at)
  if(at EQUAL -1)
    file(APPEND "${record}files.txt" "${path}\n")
  endif()
endfunction()
