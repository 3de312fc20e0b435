# pennant_drive_tests(DRIVER target FOLDER dir PREFIX name): every *.drive
# script under DIR, subfolders included, becomes the ctest test
# PREFIX/<relative name without .drive> that runs DRIVER on the script. A
# script whose name contains ".long." gets the label long (./test leaves it out).
function(pennant_drive_tests)
  cmake_parse_arguments(ARG "" "DRIVER;FOLDER;PREFIX" "" ${ARGN})
  file(GLOB_RECURSE scripts CONFIGURE_DEPENDS RELATIVE ${ARG_FOLDER} ${ARG_FOLDER}/*.drive)
  list(SORT scripts)
  foreach(script IN LISTS scripts)
    string(REGEX REPLACE "\\.drive$" "" name "${script}")
    set(test "${ARG_PREFIX}/${name}")
    add_test(NAME "${test}" COMMAND ${ARG_DRIVER} "${ARG_FOLDER}/${script}")
    set_tests_properties("${test}" PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    if(script MATCHES "\\.long\\.")
      set_tests_properties("${test}" PROPERTIES LABELS long)
    endif()
  endforeach()
endfunction()
