# What `cmake --install` puts in place, and the Debian package cpack makes of
# it (`cpack -G DEB` in a build folder, or `cmake --workflow --preset package`):
#
#   bin/pennant                    the launcher (packaging/pennant.sh): starts the
#                                  program in the user's data folder, with the help
#   bin/pennant-data               (tools/pennant-data)
#   libexec/pennant/pennant        the program itself
#   libexec/pennant/pennant-ofx    the program the OFX library runs in, found
#                                  beside the program and from bin/pennant-data
#   share/pennant/Help.IDT         the help data set (help/)
#   share/applications/, share/metainfo/, share/icons/hicolor/
#                                  the menu entry, its AppStream description, the icon
#
# The icon's PNG sizes are rendered from packaging/pennant.svg at build time
# by rsvg-convert (Debian's librsvg2-bin), so only the drawing is kept.
# Included at the end of the top CMakeLists.txt, once every target exists.

set(PENNANT_APP_ID org.pennant.Pennant)
set(PENNANT_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS pennant pennant-ofx RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pennant)
install(PROGRAMS ${PENNANT_PACKAGING_DIR}/pennant.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME pennant)
install(FILES ${PENNANT_PACKAGING_DIR}/${PENNANT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PENNANT_PACKAGING_DIR}/${PENNANT_APP_ID}.metainfo.xml
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/${PENNANT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${PENNANT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_program(PENNANT_RSVG_CONVERT rsvg-convert REQUIRED)
set(PENNANT_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${PENNANT_ICON_SIZES})
  set(png ${CMAKE_CURRENT_BINARY_DIR}/packaging/icons/${size}x${size}/pennant.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND ${PENNANT_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PENNANT_PACKAGING_DIR}/pennant.svg
    DEPENDS ${PENNANT_PACKAGING_DIR}/pennant.svg
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(pennant-icons ALL DEPENDS ${icon_files})
install(FILES ${PENNANT_PACKAGING_DIR}/pennant.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME pennant)
set(CPACK_PACKAGE_VENDOR "The Pennant developers")
set(CPACK_PACKAGE_CONTACT "The Pennant developers <pennant@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal check-register manager for the Linux desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Pennant keeps one or more bank accounts: for each, a register of checks, deposits, withdrawals and adjustments with a running balance, payees with the amount paid to each so far, and 26 spending categories. It corrects, voids and deletes items, marks what the bank has cleared, balances the account against a statement, and lists the register and the payees on the screen or the printer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows' text is set in Liberation Sans, and the reports' Courier is
# matched by Liberation Mono; DejaVu is the fallback.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
include(CPack)

# The package made and checked: its contents, the menu entry and the AppStream
# data by Debian's validators, the icon's sizes, and the program started from
# the unpacked tree on a virtual display with its window shown.
string(JOIN " " icon_sizes ${PENNANT_ICON_SIZES})
add_test(NAME package/deb
         COMMAND ${PENNANT_PACKAGING_DIR}/check_package.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
                 ${PENNANT_APP_ID} "${icon_sizes}")
set_tests_properties(package/deb PROPERTIES TIMEOUT 300 LABELS package)
