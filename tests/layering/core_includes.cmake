# cmake -DSOURCES=<file listing the core files> -DQT_CORE_DIR=<QtCore headers>
#       -DSOURCE_ROOT=<src> -P core_includes.cmake
# Fails, naming each file and line, when a core file includes a Qt header that is
# not Qt Core's (QWidget, QDialog, QPrinter, QtCharts...) or a file of the program
# that is not in the core library (a window, a control).
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCES} sources)
set(core_files "")
foreach(f IN LISTS sources)
  file(REAL_PATH ${f} real BASE_DIRECTORY ${SOURCE_ROOT})
  # Files the build generates (moc's) are not looked at.
  if(real MATCHES "^${SOURCE_ROOT}/")
    list(APPEND core_files ${real})
  endif()
endforeach()

set(faults "")
foreach(f IN LISTS core_files)
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*<(Q[A-Za-z0-9_]*/)?(Q[A-Za-z0-9_]*)>")
      # <QFile>, <QtEndian> or <QtCore/QFile>: Qt Core's own headers only.
      set(module "${CMAKE_MATCH_1}")
      if((module STREQUAL "" OR module STREQUAL "QtCore/") AND EXISTS ${QT_CORE_DIR}/${CMAKE_MATCH_2})
      else()
        list(APPEND faults "${f}: ${line}")
      endif()
    elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      if(EXISTS ${SOURCE_ROOT}/${header})
        file(REAL_PATH ${SOURCE_ROOT}/${header} real)
      else()
        get_filename_component(dir ${f} DIRECTORY)
        file(REAL_PATH ${dir}/${header} real)
      endif()
      if(NOT real IN_LIST core_files)
        list(APPEND faults "${f}: ${line} (not a file of the core library)")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH core_files count)
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Core files including what the core library may not:\n${text}")
endif()
message(STATUS "${count} core files include Qt Core and core files only")
