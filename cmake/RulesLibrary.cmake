# The rules of each subsystem build into a library that links no widget code:
# Qt Core, the core and the print layer at most. Its windows build into a
# second library that links the rules and the shared widgets.
#
# tesselin_rules_library(name source...) adds the rules library and a check,
# run before its sources are compiled, that none of them (nor the header
# beside each .cpp), nor any header of the project they include however
# deep, includes a widget header: a header-only rule is checked wherever a
# rule includes it, listed or not.
#
# tesselin_check_widget_free(target source...) adds the same check to any
# other target (the widget-free test support and the rule tests).

set(TESSELIN_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckWidgetFree.cmake)
# Where the check looks for a quoted include not found beside its file.
set(TESSELIN_INCLUDE_ROOTS ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/updater)

# Where Qt keeps the widget headers: an include that names a file there is a
# widget include.
get_target_property(_tesselin_widget_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
set(TESSELIN_QT_WIDGETS_DIR "")
foreach(_dir IN LISTS _tesselin_widget_dirs)
  if(_dir MATCHES "/QtWidgets$" AND IS_DIRECTORY "${_dir}")
    set(TESSELIN_QT_WIDGETS_DIR "${_dir}")
  endif()
endforeach()
if(NOT TESSELIN_QT_WIDGETS_DIR)
  message(FATAL_ERROR "The QtWidgets include folder was not found; the widget-free check needs it.")
endif()

function(tesselin_check_widget_free target)
  set(files)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE)
    list(APPEND files "${path}")
    if(path MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header "${path}")
      if(EXISTS "${header}")
        list(APPEND files "${header}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n" listed)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_widget_free.txt")
  file(GENERATE OUTPUT "${list_file}" CONTENT "${listed}\n")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_widget_free.stamp")
  list(JOIN TESSELIN_INCLUDE_ROOTS "|" roots)
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DTARGET=${target}" "-DFILES=${list_file}"
            "-DWIDGETS_DIR=${TESSELIN_QT_WIDGETS_DIR}" "-DINCLUDE_DIRS=${roots}"
            "-DSTAMP=${stamp}" "-DDEPFILE=${stamp}.d"
            -P "${TESSELIN_INCLUDE_CHECK}"
    DEPENDS ${files} "${list_file}" "${TESSELIN_INCLUDE_CHECK}"
    DEPFILE "${stamp}.d"
    COMMENT "Checking that ${target} includes no widget header"
    VERBATIM)
  add_custom_target(${target}_widget_free DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_widget_free)
endfunction()

function(tesselin_rules_library name)
  add_library(${name} STATIC ${ARGN})
  tesselin_check_widget_free(${name} ${ARGN})
endfunction()
