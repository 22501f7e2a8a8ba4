# SPDX-License-Identifier: MIT
# What a zip of a program with Qt linked in carries beside the program (the Windows build and
# the browser's page): a read-me, Klikora's licence, the notice for the software linked in and
# those licences' texts (from Debian's own files on the build machine), and the program's own
# source with the record of how the Qt inside was built, for relinking it with another Qt.
#
#   klikora_zip_documents(TEMPLATES <dir with README.txt.in and NOTICE.txt.in>
#                         NEWLINE_STYLE CRLF|LF
#                         LICENSES "<file>|<name in licenses/>" ...)
#
# Sets, for the templates: KLIKORA_QT_VERSION, KLIKORA_QT_SOURCE_VERSION (Debian's qt6-base the
# Qt was built from) and KLIKORA_QT_TRANSLATIONS_VERSION.
function(klikora_zip_documents)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TEMPLATES;NEWLINE_STYLE" "LICENSES")

  # The Qt source the program was built with, and how: scripts/qt-windows and scripts/qt-web
  # record it in the Qt they build, and the zip carries that record.
  set(KLIKORA_QT_VERSION ${Qt6_VERSION})
  set(KLIKORA_QT_SOURCE_VERSION "")
  set(qt_build_record "")
  foreach(prefix IN LISTS QT6_INSTALL_PREFIX CMAKE_PREFIX_PATH)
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

  # The templates' first line (their licence tag) is not part of the text.
  set(documents ${CMAKE_CURRENT_BINARY_DIR}/zip-documents)
  foreach(document README NOTICE)
    file(READ ${arg_TEMPLATES}/${document}.txt.in text)
    string(REGEX REPLACE "^[^\n]*SPDX-License-Identifier[^\n]*\n" "" text "${text}")
    file(CONFIGURE OUTPUT ${documents}/${document}.txt CONTENT "${text}" @ONLY
         NEWLINE_STYLE ${arg_NEWLINE_STYLE})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${arg_TEMPLATES}/${document}.txt.in)
  endforeach()
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE text)
  file(CONFIGURE OUTPUT ${documents}/LICENSE.txt CONTENT "${text}"
       NEWLINE_STYLE ${arg_NEWLINE_STYLE})
  install(FILES ${documents}/README.txt ${documents}/NOTICE.txt ${documents}/LICENSE.txt
          DESTINATION .)

  foreach(entry IN LISTS arg_LICENSES)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 source)
    list(GET entry 1 name)
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${source} is missing: the zip must carry it as ${name}")
    endif()
    install(FILES ${source} DESTINATION licenses RENAME ${name})
  endforeach()

  # The program's own source as it is built, and how the Qt inside was built.
  set(source_archive ${documents}/source/klikora-${PROJECT_VERSION}-source.tar.gz)
  add_custom_target(klikora_source_archive ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DNAME=klikora-${PROJECT_VERSION}
            -DOUTPUT=${source_archive} -DWORK_DIR=${documents}/source-staging
            -P ${PROJECT_SOURCE_DIR}/cmake/SourceArchive.cmake
    BYPRODUCTS ${source_archive}
    COMMENT "Packing the program's source for the zip")
  install(FILES ${source_archive} DESTINATION source)
  if(qt_build_record)
    file(READ ${qt_build_record} text)
  else()
    set(text "Qt ${Qt6_VERSION} from ${CMAKE_PREFIX_PATH}, not built by this project's scripts, which record their options.\n")
  endif()
  file(CONFIGURE OUTPUT ${documents}/qt-build.txt CONTENT "${text}" @ONLY
       NEWLINE_STYLE ${arg_NEWLINE_STYLE})
  install(FILES ${documents}/qt-build.txt DESTINATION source)
endfunction()
