# SPDX-License-Identifier: MIT
# `cpack` (or `make package` in the build folder) builds a Debian package; for Windows the
# zip users unpack and run, klikora-<version>-win64.zip; for the browser the zip of the page
# that any web server serves, klikora-<version>-web.zip.
set(CPACK_PACKAGE_NAME klikora)
set(CPACK_STRIP_FILES ON)
if(WIN32 OR EMSCRIPTEN)
  set(CPACK_GENERATOR ZIP)
  if(WIN32)
    set(CPACK_PACKAGE_FILE_NAME klikora-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME klikora-${PROJECT_VERSION}-web)
    # Nothing to strip of a WebAssembly module with the host's strip.
    set(CPACK_STRIP_FILES OFF)
  endif()
  include(CPack)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR Ravelko)
set(CPACK_PACKAGE_CONTACT "Ravelko <${KLIKORA_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practise the mouse with a timed clicking game")
set(CPACK_PACKAGE_DESCRIPTION
  "Klikora is a small game for practising the use of a computer mouse. A start\n"
  "button reveals a target inside a framed play area; every click moves it and\n"
  "advances a progress scale, and the click that finds the scale full shows the\n"
  "round's start and end times. It can be played with the keyboard too.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KLIKORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window cannot open without the X11/Wayland platform plugins, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-dejavu-core, fonts-blankenburg, fonts-triod-postnaja, fonts-dancingscript, qt6-translations-l10n")
include(CPack)
