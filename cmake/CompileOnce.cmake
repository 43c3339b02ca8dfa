# Most of what a file of this program compiles is the same Qt, standard
# library and GoogleTest headers, and the same inline and template code they
# bring (QList<QString>, GoogleTest's printers), compiled again in every file.
# Two things cut that:
#
# Precompiled headers. Each set below is compiled once per build, on a small
# target of its own, and every target that fits it reuses that one
# (REUSE_FROM). A precompiled header is only used where the compile's flags
# and macros agree with the one that made it (GCC says so with
# -Winvalid-pch, which CMake passes), so each set is made on a target that
# links the Qt modules whose headers it lists, as the targets using it do:
#   rules         the standard library and Qt Core: every target that keeps
#                 rules (its widget-free check stays the only way a widget
#                 header reaches it) and any other without Qt Widgets
#   rule_tests    the rules set and GoogleTest
#   windows       the rules set and the Qt Widgets classes most windows use
#   window_tests  the windows set and GoogleTest, made without Qt Test,
#                 which not every window test links. A macro a target
#                 defines and the set was made without (QT_TESTLIB_LIB) is
#                 fine where no listed header reads it.
# Only Qt's, the standard library's and GoogleTest's headers are listed: the
# project's own change too often, and would carry a header of one folder
# into targets that do not link it.
#
# Unity builds. The sources of a target are compiled TESSELIN_UNITY_BATCH at
# a time, each batch one file in the build folder that includes them, so the
# headers and the inline code they share are compiled once per batch. The
# batch files name their sources by paths relative to themselves (CMake's own
# UNITY_BUILD writes absolute ones), so another clone's build compiles the
# same text and finds it in the compiler cache. A name kept to its file (an
# anonymous namespace, a static) must then be unique among the files of its
# target: a file that needs one of its own is compiled alone where listed in
# TESSELIN_OWN_COMPILE below, or one of the names is changed. A source with
# Q_OBJECT of its own (and its "Foo.moc") must be listed there too.

# tesselin_compile_once(dir...), called once every target is defined, sets
# both up for every library and executable under the folders named, and
# leaves Qt's moc off for the targets that declare no Qt class. With
# TESSELIN_COMPILE_ONCE=OFF nothing of it applies (every file compiles alone,
# as without this file); TESSELIN_PRECOMPILED_HEADERS=OFF or
# TESSELIN_UNITY_BUILD=OFF turns one part off.

option(TESSELIN_COMPILE_ONCE "Precompiled headers, unity batches and moc only where needed" ON)
option(TESSELIN_PRECOMPILED_HEADERS "Compile the common Qt and library headers once" ON)
option(TESSELIN_UNITY_BUILD "Compile the sources of a target a batch at a time" ON)
set(TESSELIN_UNITY_BATCH 6 CACHE STRING "Sources compiled together in a unity build")

# Sources compiled on their own in a unity build (paths under the source
# folder): each defines a name another file of its target also keeps to itself.
set(TESSELIN_OWN_COMPILE)

set(TESSELIN_PCH_RULES
  <algorithm> <cmath> <functional> <map> <memory> <optional> <utility> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QObject> <QRegularExpression> <QString> <QStringList> <QVariant> <QVariantList>)
set(TESSELIN_PCH_TESTS <gtest/gtest.h> <QTemporaryDir>)
set(TESSELIN_PCH_WINDOWS
  <QApplication> <QCheckBox> <QColor> <QComboBox> <QDateEdit> <QEvent> <QFont>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel>
  <QLineEdit> <QPlainTextEdit> <QPointer> <QPushButton> <QTableWidget> <QTimer>
  <QVBoxLayout> <QWidget>)

# Whether `target` compiles against `library`: links it, directly or through
# the public links of the libraries it links (a private link of a static
# library, $<LINK_ONLY:...>, brings its library to the link only).
function(_tesselin_links target library out)
  set(queue ${target})
  set(reached ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    if(current STREQUAL library)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(current STREQUAL target AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(public ${current} INTERFACE_LINK_LIBRARIES)
    if(public)
      list(APPEND links ${public})
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<")
        continue()
      endif()
      if(link STREQUAL library)
        set(found TRUE)
        break()
      endif()
      if(TARGET ${link} AND NOT link IN_LIST reached)
        list(APPEND reached ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The target that makes the precompiled header of `kind`, linking `libs`.
function(_tesselin_pch_donor kind headers)
  set(source "${CMAKE_BINARY_DIR}/precompiled/${kind}.cpp")
  file(CONFIGURE OUTPUT "${source}"
    CONTENT "// The target that compiles the ${kind} set of precompiled headers.\n")
  add_library(tesselin_pch_${kind} STATIC "${source}")
  set_target_properties(tesselin_pch_${kind} PROPERTIES AUTOMOC OFF)
  target_link_libraries(tesselin_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(tesselin_pch_${kind} PRIVATE ${headers})
endfunction()

# Compiles the sources of `target` in batches: writes the batch files, adds
# them and leaves each batched source in the target as a header (listed, not
# compiled), with the header beside it, so Qt's moc still reads that header.
function(_tesselin_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(own "")
  foreach(path IN LISTS TESSELIN_OWN_COMPILE)
    list(APPEND own "${CMAKE_SOURCE_DIR}/${path}")
  endforeach()
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    string(FIND "${path}" "${CMAKE_SOURCE_DIR}/" at)
    if(NOT at EQUAL 0 OR path IN_LIST own)
      continue()
    endif()
    list(APPEND batched "${path}")
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()

  set(folder "${binary_dir}/unity")
  set(batch "")
  set(index 0)
  set(files "")
  set(headers "")
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH relative "${folder}" "${path}")
    string(APPEND batch "#include \"${relative}\"\n")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${path}")
    if(EXISTS "${header}")
      list(APPEND headers "${header}")
    endif()
    math(EXPR count "${count} - 1")
    string(REGEX MATCHALL "#include" included "${batch}")
    list(LENGTH included size)
    if(size EQUAL TESSELIN_UNITY_BATCH OR count EQUAL 0)
      set(file "${folder}/${target}_${index}.cpp")
      file(CONFIGURE OUTPUT "${file}"
        CONTENT "// ${target}'s sources compiled together (cmake/CompileOnce.cmake).\n${batch}")
      list(APPEND files "${file}")
      set(batch "")
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${files} ${headers})
  # GCC warns of a class whose base or field has a type of an anonymous
  # namespace unless both are in the file being compiled, where the class
  # cannot be defined twice. A batch includes each of its sources once, so
  # that holds for every source of a batch as well (a test fixture and the
  # tests derived from it).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${files} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target}
    PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Qt's moc runs for a target only where one of its sources, or the header
# beside one, declares Q_OBJECT, Q_GADGET or Q_NAMESPACE: elsewhere it would
# write an empty file that every build then compiles.
function(_tesselin_moc_where_needed target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${path}")
    foreach(file IN ITEMS "${path}" "${header}")
      if(EXISTS "${file}")
        file(STRINGS "${file}" declared REGEX "Q_(OBJECT|GADGET|NAMESPACE)")
        if(declared)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The set of precompiled headers that fits `target`, or "" for none (a
# target without Qt, such as a stand-in program of the updater's tests, or
# one compiled as the tests are, TESSELIN_TEST_COMPILE_OPTIONS, without
# GoogleTest: the sets without it are made as the program is compiled).
function(_tesselin_pch_kind target out)
  set(${out} "" PARENT_SCOPE)
  _tesselin_links(${target} Qt6::Core core)
  if(NOT core)
    return()
  endif()
  _tesselin_links(${target} GTest::gtest gtest)
  get_target_property(options ${target} COMPILE_OPTIONS)
  foreach(option IN LISTS TESSELIN_TEST_COMPILE_OPTIONS)
    if(NOT gtest AND options AND option IN_LIST options)
      return()
    endif()
  endforeach()
  _tesselin_links(${target} Qt6::Widgets widgets)
  if(TARGET ${target}_widget_free OR NOT widgets)
    set(kind rules)
  elseif(gtest)
    set(kind window_tests)
  else()
    set(kind windows)
  endif()
  if(gtest AND kind STREQUAL "rules")
    set(kind rule_tests)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

function(tesselin_compile_once)
  if(NOT TESSELIN_COMPILE_ONCE)
    return()
  endif()
  set(all "")
  foreach(dir IN LISTS ARGN)
    _tesselin_targets_under("${dir}" found)
    list(APPEND all ${found})
  endforeach()
  list(FILTER all INCLUDE REGEX ".")

  if(TESSELIN_PRECOMPILED_HEADERS)
    _tesselin_pch_donor(rules "${TESSELIN_PCH_RULES}" Qt6::Core)
    _tesselin_pch_donor(windows "${TESSELIN_PCH_RULES};${TESSELIN_PCH_WINDOWS}" Qt6::Widgets)
    if(TARGET GTest::gtest)
      _tesselin_pch_donor(rule_tests "${TESSELIN_PCH_RULES};${TESSELIN_PCH_TESTS}"
        Qt6::Core GTest::gtest)
      _tesselin_pch_donor(window_tests
        "${TESSELIN_PCH_RULES};${TESSELIN_PCH_TESTS};${TESSELIN_PCH_WINDOWS}"
        Qt6::Widgets GTest::gtest)
      # Made as the tests are compiled: a set made at another optimisation
      # level is refused.
      target_compile_options(tesselin_pch_rule_tests PRIVATE ${TESSELIN_TEST_COMPILE_OPTIONS})
      target_compile_options(tesselin_pch_window_tests PRIVATE ${TESSELIN_TEST_COMPILE_OPTIONS})
    endif()
  endif()

  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _tesselin_moc_where_needed(${target})
    if(TESSELIN_UNITY_BUILD)
      _tesselin_unity_batches(${target})
    endif()
    if(TESSELIN_PRECOMPILED_HEADERS)
      _tesselin_pch_kind(${target} kind)
      if(kind)
        target_precompile_headers(${target} REUSE_FROM tesselin_pch_${kind})
      endif()
    endif()
  endforeach()
endfunction()
