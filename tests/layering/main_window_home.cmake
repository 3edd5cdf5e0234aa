# cmake -DSOURCE_ROOT=<src> -P main_window_home.cmake
# Fails, naming each file and line, when a file outside src/main/ defines a
# member of frmKordax or includes main/frmKordax.h (src/app/main.cpp, which
# creates the window, may include it).
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files ${SOURCE_ROOT}/*.cpp ${SOURCE_ROOT}/*.h)
set(faults "")
foreach(f IN LISTS files)
  if(f MATCHES "^${SOURCE_ROOT}/main/")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "frmKordax::|#[ \t]*include[ \t]*\"main/frmKordax\\.h\"")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include" AND f STREQUAL "${SOURCE_ROOT}/app/main.cpp")
      continue()
    endif()
    list(APPEND faults "${f}: ${line}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "The main window reached from outside src/main/:\n${text}")
endif()
