# What cmake --install puts in place, and the Debian package made of the same
# (cpack -G DEB):
#   bin/                  lumeno; lumeno-start, which starts it in the user's
#                         start directory; the tools make-race, feed-sim,
#                         feed-probe and board-shot
#   share/lumeno/models/  the built-in models
#   share/lumeno/lang/    the language files
#   share/applications/, share/icons/hicolor/scalable/apps/
#                         the desktop entry and the icon, which start lumeno-start
# The programs and the models are installed by the folders that build them.

set(LUMENO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/lumeno)
# The launcher finds the data beside itself, so the installed tree may move
# (cmake --install --prefix, DESTDIR).
file(RELATIVE_PATH LUMENO_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/lumeno)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/lumeno-start.in ${CMAKE_BINARY_DIR}/lumeno-start
               @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/lumeno-start TYPE BIN)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/lumeno.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/lumeno.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The `languages` target writes them into LUMENO_LANG_DIR.
install(DIRECTORY ${LUMENO_LANG_DIR}/ DESTINATION ${LUMENO_DATA_DIR}/lang
        FILES_MATCHING PATTERN "*.kvlg")

# The package takes the version the program shows in its splash box.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/display/live/mediator.h version_line
     REGEX "GetProgramVersion\\(\\) { return u\"[0-9.]+\"; }")
string(REGEX MATCH "[0-9][0-9.]*" CPACK_PACKAGE_VERSION "${version_line}")
if(NOT CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "No program version found in src/display/live/mediator.h")
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumeno)
set(CPACK_PACKAGE_CONTACT "lumeno developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "live results display for ski races")
set(CPACK_PACKAGE_DESCRIPTION
    "Runs beside the timing program: reads its databases from a shared folder and its live feed\n"
    "over TCP port 5409, and shows the start list, the running times, the last finishers and\n"
    "the rankings on one board.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link, as Debian names them (dpkg-shlibdeps), and
# what the installed board needs beside them, as setup.sh lists it once for the
# package, the README's install without one and the build (lumeno_runtime_packages:
# the fonts and Qt's translations). Chinese texts need a font of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
file(STRINGS ${PROJECT_SOURCE_DIR}/setup.sh runtime_line REGEX "^lumeno_runtime_packages=\\(")
string(REGEX REPLACE "^lumeno_runtime_packages=\\(([^)]*)\\).*" "\\1" runtime_packages
       "${runtime_line}")
string(REGEX REPLACE " +" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_packages}")
if(NOT CPACK_DEBIAN_PACKAGE_DEPENDS OR NOT runtime_line MATCHES "\\)")
  message(FATAL_ERROR "setup.sh: no line lumeno_runtime_packages=(...) to depend on")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/setup.sh)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS fonts-noto-cjk)
# xdg-open and xdg-email hand documents, addresses, help and mail to the
# desktop's own programs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_STRIP_FILES ON)
# Installing and packaging take what is built: they never start a build of
# every target (with the tests, hundreds) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
