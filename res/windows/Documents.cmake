# SPDX-License-Identifier: MIT
# What the Windows zip carries beside the program, with Windows' own line ends, so that every
# editor there shows them as meant.
include(${PROJECT_SOURCE_DIR}/cmake/ZipDocuments.cmake)
klikora_zip_documents(
  TEMPLATES ${CMAKE_CURRENT_SOURCE_DIR}/windows
  NEWLINE_STYLE CRLF
  LICENSES
    "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3|GPL-3.txt"
    "/usr/share/doc/libqt6core6/copyright|qt6-base-copyright.txt"
    "/usr/share/doc/qt6-translations-l10n/copyright|qt6-translations-copyright.txt"
    "/usr/share/doc/mingw-w64-x86-64-dev/copyright|mingw-w64-copyright.txt"
    "/usr/share/doc/fonts-blankenburg/copyright|fonts-blankenburg-copyright.txt"
    "/usr/share/doc/fonts-triod-postnaja/copyright|fonts-triod-postnaja-copyright.txt"
    "/usr/share/doc/fonts-dancingscript/copyright|fonts-dancingscript-copyright.txt")
