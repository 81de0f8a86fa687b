# Takes away what `cmake --install` of this build put in place, as its record
# beside this script says: the files, then those directories it made that are
# left empty, deepest first. Directories that were there before stay.
#   cmake -P <build dir>/uninstall.cmake
#
# The MIME cache (mimeinfo.cache) that update-desktop-database writes into a
# directory of desktop entries, as Debian's trigger does after any package
# that brings some: in a directory the install made, where nothing else is
# left, only Dayloom's entries filled it, and it goes too. Anywhere else it
# stays; Dayloom's entries name no MIME type, so it never names them.
cmake_minimum_required(VERSION 3.25)
set(record "${CMAKE_CURRENT_LIST_DIR}/install_record.cmake")
if(NOT EXISTS "${record}")
  message(FATAL_ERROR "Nothing is installed from this build: ${record} is missing.")
endif()
include("${record}")
set(entry_dirs)
foreach(file IN LISTS DAYLOOM_INSTALLED_FILES)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  if(file MATCHES "/applications/[^/]+\\.desktop$")
    get_filename_component(dir "${file}" DIRECTORY)
    list(APPEND entry_dirs "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES entry_dirs)
foreach(dir IN LISTS entry_dirs)
  set(cache "${dir}/mimeinfo.cache")
  file(GLOB left LIST_DIRECTORIES true "${dir}/*")
  list(FIND DAYLOOM_MADE_DIRS "${dir}" made)
  if(left STREQUAL cache AND NOT made EQUAL -1)
    message(STATUS "Removing ${cache}")
    file(REMOVE "${cache}")
  endif()
endforeach()
# A directory sorts after its parent, so the reverse order takes children
# first; rmdir leaves a directory that still holds anything.
list(SORT DAYLOOM_MADE_DIRS ORDER DESCENDING)
foreach(dir IN LISTS DAYLOOM_MADE_DIRS)
  if(IS_DIRECTORY "${dir}")
    execute_process(COMMAND rmdir -- "${dir}" RESULT_VARIABLE kept ERROR_QUIET)
    if(kept EQUAL 0)
      message(STATUS "Removing ${dir}/")
    endif()
  endif()
endforeach()
file(REMOVE "${record}")
