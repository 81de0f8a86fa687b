# The record an install into a prefix leaves in the build tree for the
# uninstall (cmake -P <build>/uninstall.cmake): the files it put in place and
# the directories below the prefix that it made. A package's staging install
# (DESTDIR set, as cpack does) leaves none and touches none.

# Before the first install rule: which of the directories in
# DAYLOOM_INSTALL_DIRS (below the prefix) and their parents do not exist yet.
function(dayloom_record_install_begin)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake ${PROJECT_BINARY_DIR}/uninstall.cmake
                 COPYONLY)
  install(CODE "set(_dayloom_dirs \"${DAYLOOM_INSTALL_DIRS}\")")
  install(CODE [==[
    set(_dayloom_made)
    if("$ENV{DESTDIR}" STREQUAL "")
      foreach(dir IN LISTS _dayloom_dirs)
        set(path "${dir}")
        if(NOT IS_ABSOLUTE "${path}")
          set(path "${CMAKE_INSTALL_PREFIX}/${path}")
        endif()
        while(NOT EXISTS "${path}")
          list(FIND _dayloom_made "${path}" known)
          if(known EQUAL -1)
            list(APPEND _dayloom_made "${path}")
          endif()
          get_filename_component(path "${path}" DIRECTORY)
        endwhile()
      endforeach()
    endif()
  ]==])
endfunction()

# After the last install rule: the record, merged with an earlier one of the
# same prefix, whose files and directories still there still count.
function(dayloom_record_install_end)
  install(CODE "set(_dayloom_record \"${PROJECT_BINARY_DIR}/install_record.cmake\")")
  install(CODE [==[
    if("$ENV{DESTDIR}" STREQUAL "")
      set(files ${CMAKE_INSTALL_MANIFEST_FILES})
      set(made ${_dayloom_made})
      if(EXISTS "${_dayloom_record}")
        include("${_dayloom_record}")
        if(DAYLOOM_INSTALLED_PREFIX STREQUAL CMAKE_INSTALL_PREFIX)
          foreach(file IN LISTS DAYLOOM_INSTALLED_FILES)
            list(FIND files "${file}" known)
            if(EXISTS "${file}" AND known EQUAL -1)
              list(APPEND files "${file}")
            endif()
          endforeach()
          foreach(dir IN LISTS DAYLOOM_MADE_DIRS)
            list(FIND made "${dir}" known)
            if(IS_DIRECTORY "${dir}" AND known EQUAL -1)
              list(APPEND made "${dir}")
            endif()
          endforeach()
        endif()
      endif()
      file(WRITE "${_dayloom_record}"
           "set(DAYLOOM_INSTALLED_PREFIX [=[${CMAKE_INSTALL_PREFIX}]=])\n"
           "set(DAYLOOM_INSTALLED_FILES [=[${files}]=])\n"
           "set(DAYLOOM_MADE_DIRS [=[${made}]=])\n")
    endif()
  ]==])
endfunction()
