# SPDX-License-Identifier: MIT
# The page and what its zip carries beside it: the icon as the page's icon, a read-me that says
# how to serve it, the licences, the source.
include(${PROJECT_SOURCE_DIR}/cmake/ZipDocuments.cmake)
klikora_zip_documents(
  TEMPLATES ${CMAKE_CURRENT_SOURCE_DIR}/web
  NEWLINE_STYLE LF
  LICENSES
    "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3|GPL-3.txt"
    "/usr/share/doc/libqt6core6/copyright|qt6-base-copyright.txt"
    "/usr/share/doc/qt6-translations-l10n/copyright|qt6-translations-copyright.txt"
    "/usr/share/doc/emscripten/copyright|emscripten-copyright.txt"
    "/usr/share/doc/fonts-dejavu-core/copyright|fonts-dejavu-copyright.txt"
    "/usr/share/doc/fonts-blankenburg/copyright|fonts-blankenburg-copyright.txt"
    "/usr/share/doc/fonts-triod-postnaja/copyright|fonts-triod-postnaja-copyright.txt"
    "/usr/share/doc/fonts-dancingscript/copyright|fonts-dancingscript-copyright.txt")

# The browser's tab reads the application's title, as a taskbar does: the program's name.
set(KLIKORA_APPLICATION_TITLE klikora)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/klikora.html.in
               ${CMAKE_CURRENT_BINARY_DIR}/web/klikora.html @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/web/klikora.html DESTINATION .)
install(FILES ${hicolor_dir}/32x32/apps/${KLIKORA_APP_ID}.png DESTINATION . RENAME klikora.png)
