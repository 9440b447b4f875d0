# Install rules that record what they install, for scripts/uninstall.sh: before each rule, the
# folders it will make; after it, the file it installed (cmake/InstallRecord.cmake does both
# when `cmake --install` runs). Folders are relative to the prefix unless absolute.

# The install-time code that calls `call` of cmake/InstallRecord.cmake with the build folder
# and the further arguments.
function(_ormelin_record_call out call)
  set(code "include(\"${PROJECT_SOURCE_DIR}/cmake/InstallRecord.cmake\")\n${call}(\"${PROJECT_BINARY_DIR}\"")
  foreach(argument IN LISTS ARGN)
    string(APPEND code " \"${argument}\"")
  endforeach()
  set(${out} "${code})" PARENT_SCOPE)
endfunction()

# The first install rule: refuses a place the install cannot carry whole before anything is
# installed, and starts the record. `program` is the program's folder and name, which the menu
# entry names; the further arguments are every folder the rules install into.
function(ormelin_install_first program)
  _ormelin_record_call(code ormelin_record_begin "${program}" ${ARGN})
  install(CODE "${code}")
endfunction()

# install(TARGETS target RUNTIME DESTINATION folder), recorded.
function(ormelin_install_program target folder)
  _ormelin_record_call(before ormelin_record_folder "${folder}")
  _ormelin_record_call(after ormelin_record_file "${folder}" "$<TARGET_FILE_NAME:${target}>")
  install(CODE "${before}")
  install(TARGETS ${target} RUNTIME DESTINATION "${folder}")
  install(CODE "${after}")
endfunction()

# install(FILES file DESTINATION folder), recorded.
function(ormelin_install_file file folder)
  get_filename_component(name "${file}" NAME)
  _ormelin_record_call(before ormelin_record_folder "${folder}")
  _ormelin_record_call(after ormelin_record_file "${folder}" "${name}")
  install(CODE "${before}")
  install(FILES "${file}" DESTINATION "${folder}")
  install(CODE "${after}")
endfunction()

# install(CODE code), where the code installs the file `name` into `folder`, recorded.
function(ormelin_install_code folder name code)
  _ormelin_record_call(before ormelin_record_folder "${folder}")
  _ormelin_record_call(after ormelin_record_file "${folder}" "${name}")
  install(CODE "${before}\n${code}\n${after}")
endfunction()
