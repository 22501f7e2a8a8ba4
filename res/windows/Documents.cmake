# SPDX-License-Identifier: MIT
# What the Windows zip carries beside the program: a read-me, Klikora's licence, the notice
# for the software linked into the program and those licences' texts (from Debian's own files
# on the build machine), and the program's source with the record of the Qt built into it.

# The Qt source the program was built with, and how: scripts/qt-windows records it in its
# prefix, and the zip carries that record.
set(KLIKORA_QT_VERSION ${Qt6_VERSION})
set(KLIKORA_QT_SOURCE_VERSION "")
set(qt_build_record "")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  if(EXISTS ${prefix}/klikora-qt-build.txt)
    set(qt_build_record ${prefix}/klikora-qt-build.txt)
    file(STRINGS ${qt_build_record} record REGEX "qt6-base ")
    string(REGEX REPLACE ".*qt6-base ([^ ,]+).*" "\\1" KLIKORA_QT_SOURCE_VERSION "${record}")
    break()
  endif()
endforeach()
if(KLIKORA_QT_SOURCE_VERSION STREQUAL "")
  execute_process(COMMAND dpkg-query -W -f=\${source:Version} qt6-base-dev
                  OUTPUT_VARIABLE KLIKORA_QT_SOURCE_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-translations-l10n
                OUTPUT_VARIABLE KLIKORA_QT_TRANSLATIONS_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)

# Windows' own line ends, so that every editor there shows them as meant; the templates'
# first line (their licence tag) is not part of the text.
set(windows_documents ${CMAKE_CURRENT_BINARY_DIR}/windows)
foreach(document README NOTICE)
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/windows/${document}.txt.in text)
  string(REGEX REPLACE "^[^\n]*SPDX-License-Identifier[^\n]*\n" "" text "${text}")
  file(CONFIGURE OUTPUT ${windows_documents}/${document}.txt CONTENT "${text}" @ONLY
       NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_SOURCE_DIR}/windows/${document}.txt.in)
endforeach()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE text)
file(CONFIGURE OUTPUT ${windows_documents}/LICENSE.txt CONTENT "${text}" NEWLINE_STYLE CRLF)

set(licenses
  "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
  "/usr/share/common-licenses/GPL-3|GPL-3.txt"
  "/usr/share/doc/libqt6core6/copyright|qt6-base-copyright.txt"
  "/usr/share/doc/qt6-translations-l10n/copyright|qt6-translations-copyright.txt"
  "/usr/share/doc/mingw-w64-x86-64-dev/copyright|mingw-w64-copyright.txt"
  "/usr/share/doc/fonts-blankenburg/copyright|fonts-blankenburg-copyright.txt"
  "/usr/share/doc/fonts-triod-postnaja/copyright|fonts-triod-postnaja-copyright.txt"
  "/usr/share/doc/fonts-dancingscript/copyright|fonts-dancingscript-copyright.txt")
foreach(entry IN LISTS licenses)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 name)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: the Windows zip must carry it as ${name}")
  endif()
  install(FILES ${source} DESTINATION licenses RENAME ${name})
endforeach()
install(FILES ${windows_documents}/README.txt ${windows_documents}/NOTICE.txt
              ${windows_documents}/LICENSE.txt DESTINATION .)

# The program's own source as it is built, for relinking it with another Qt; and how the Qt
# inside was built.
set(source_archive
    ${CMAKE_CURRENT_BINARY_DIR}/source/klikora-${PROJECT_VERSION}-source.tar.gz)
add_custom_target(klikora_source_archive ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DNAME=klikora-${PROJECT_VERSION}
          -DOUTPUT=${source_archive} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/source-staging
          -P ${PROJECT_SOURCE_DIR}/cmake/SourceArchive.cmake
  BYPRODUCTS ${source_archive}
  COMMENT "Packing the program's source for the zip")
install(FILES ${source_archive} DESTINATION source)
if(qt_build_record)
  file(READ ${qt_build_record} text)
  file(CONFIGURE OUTPUT ${windows_documents}/qt-build.txt CONTENT "${text}" @ONLY
       NEWLINE_STYLE CRLF)
else()
  file(CONFIGURE OUTPUT ${windows_documents}/qt-build.txt CONTENT
       "Qt ${Qt6_VERSION} for Windows from ${CMAKE_PREFIX_PATH}: not built by scripts/qt-windows, \
which records its options.\n" NEWLINE_STYLE CRLF)
endif()
install(FILES ${windows_documents}/qt-build.txt DESTINATION source)
