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
# What the checks share: reading the listed files, writing the files read.
set(TESSELIN_CHECKED_FILES ${CMAKE_CURRENT_LIST_DIR}/CheckedFiles.cmake)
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

# The absolute paths of `sources` (relative to `base`) and of the header
# beside each .cpp.
function(_tesselin_with_headers out base)
  set(files)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${base}")
    list(APPEND files "${path}")
    if(path MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header "${path}")
      if(EXISTS "${header}")
        list(APPEND files "${header}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Runs `script` (cmake -P) over FILES before `target` compiles, with -DTARGET,
# -DFILES (a file listing them), -DSTAMP, -DDEPFILE and the DEFINES given; it
# runs again when any file the script read changes.
function(_tesselin_add_check target name script comment)
  cmake_parse_arguments(ARG "" "" "FILES;DEFINES" ${ARGN})
  get_target_property(binary_dir ${target} BINARY_DIR)
  list(JOIN ARG_FILES "\n" listed)
  set(list_file "${binary_dir}/${target}_${name}.txt")
  file(GENERATE OUTPUT "${list_file}" CONTENT "${listed}\n")
  set(stamp "${binary_dir}/${target}_${name}.stamp")
  list(TRANSFORM ARG_DEFINES PREPEND "-D")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DTARGET=${target}" "-DFILES=${list_file}" ${ARG_DEFINES}
            "-DSTAMP=${stamp}" "-DDEPFILE=${stamp}.d" -P "${script}"
    DEPENDS ${ARG_FILES} "${list_file}" "${script}" "${TESSELIN_CHECKED_FILES}"
    DEPFILE "${stamp}.d"
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${target}_${name} DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_${name})
endfunction()

function(tesselin_check_widget_free target)
  _tesselin_with_headers(files "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
  list(JOIN TESSELIN_INCLUDE_ROOTS "|" roots)
  _tesselin_add_check(${target} widget_free "${TESSELIN_INCLUDE_CHECK}"
    "Checking that ${target} includes no widget header"
    FILES ${files}
    DEFINES "WIDGETS_DIR=${TESSELIN_QT_WIDGETS_DIR}" "INCLUDE_DIRS=${roots}")
endfunction()

function(tesselin_rules_library name)
  add_library(${name} STATIC ${ARGN})
  tesselin_check_widget_free(${name} ${ARGN})
endfunction()

# tesselin_check_linked_includes(dir...) adds to every library built under
# the folders named a check, run before its sources are compiled, that it
# includes headers only of the folders its own sources stand in and of the
# libraries it links, directly or through others: a subsystem that includes
# another's header declares the link. Called once every library is defined.
set(TESSELIN_LINK_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLinkedIncludes.cmake)

function(_tesselin_targets_under dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tesselin_targets_under("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders under src/ a target's sources stand in, and the paths of its
# sources and their headers.
function(_tesselin_source_folders target folders_out files_out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  _tesselin_with_headers(files "${source_dir}" ${sources})
  set(folders "")
  foreach(path IN LISTS files)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}/src" "${path}")
    get_filename_component(folder "${relative}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${folders_out} ${folders} PARENT_SCOPE)
  set(${files_out} ${files} PARENT_SCOPE)
endfunction()

function(tesselin_check_linked_includes)
  set(all "")
  foreach(dir IN LISTS ARGN)
    _tesselin_targets_under("${dir}" found)
    list(APPEND all ${found})
  endforeach()
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    _tesselin_source_folders(${target} own files)
    # Every library reached through the links, and the folders they stand in.
    set(linked ${own})
    set(queue ${target})
    set(reached ${target})
    while(queue)
      list(POP_FRONT queue current)
      get_target_property(direct ${current} LINK_LIBRARIES)
      get_target_property(public ${current} INTERFACE_LINK_LIBRARIES)
      foreach(library IN LISTS direct public)
        if(library MATCHES "^tesselin_" AND TARGET ${library} AND NOT library IN_LIST reached)
          list(APPEND reached ${library})
          list(APPEND queue ${library})
          _tesselin_source_folders(${library} folders unused)
          list(APPEND linked ${folders})
        endif()
      endforeach()
    endwhile()
    list(REMOVE_DUPLICATES linked)
    list(JOIN own "|" own_joined)
    list(JOIN linked "|" linked_joined)
    _tesselin_add_check(${target} linked_includes "${TESSELIN_LINK_CHECK}"
      "Checking that ${target} includes only what it links"
      FILES ${files}
      DEFINES "SRC=${CMAKE_SOURCE_DIR}/src" "OWN=${own_joined}" "LINKED=${linked_joined}")
  endforeach()
endfunction()
