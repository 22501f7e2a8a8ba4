# SPDX-License-Identifier: MIT
# Packs the program's source as it is being built into one archive, for the Windows zip to
# carry (Qt is linked into that program, and the LGPL's relinking needs the program's source):
#   cmake -DSOURCE_DIR=... -DNAME=klikora-1.0 -DOUTPUT=.../klikora-1.0-source.tar.gz
#         -DWORK_DIR=... -P SourceArchive.cmake
# In a git checkout: the files git tracks, and new ones it does not ignore, as they are in the
# working tree. Elsewhere (an unpacked archive): every file but build folders.
foreach(variable SOURCE_DIR NAME OUTPUT WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "SourceArchive.cmake needs -D${variable}=...")
  endif()
endforeach()

find_program(GIT git)
set(files)
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} -c core.quotePath=false
                          ls-files --cached --others --exclude-standard
                  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ls-files failed in ${SOURCE_DIR}")
  endif()
  string(REPLACE "\n" ";" files "${listed}")
else()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false ${SOURCE_DIR}/*)
  list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.git)/")
endif()

set(staging ${WORK_DIR}/${NAME})
file(REMOVE_RECURSE ${WORK_DIR})
foreach(file IN LISTS files)
  # A file git still lists but that was deleted in the working tree stays out.
  if(file AND EXISTS ${SOURCE_DIR}/${file} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${file})
    get_filename_component(folder ${file} DIRECTORY)
    file(COPY ${SOURCE_DIR}/${file} DESTINATION ${staging}/${folder})
  endif()
endforeach()
# One file time for all: the times of a checkout say nothing of the source.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${OUTPUT} "--mtime=2000-01-01 00:00:00 UTC"
                        --format=gnutar ${NAME}
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "packing ${OUTPUT} failed")
endif()
file(REMOVE_RECURSE ${staging})
