cmake_minimum_required(VERSION 3.25)

# Run by the build (cmake -P) for each widget-free target: fails, naming each
# file and include, when one of its files, or any header of the project they
# include however deep, includes a widget header. A widget header is a Qt
# Widgets header (<QWidget>, <QtWidgets/QDialog>, <qlabel.h>, the module
# header <QtWidgets>), a print dialog of Qt Print Support, or one of the
# program's shared widget helpers ("widgets/...").
#
# The project's own includes ("...") are followed: a header a rule includes
# is read whether or not any target lists it, so a header-only rule is
# checked like the rest. A quoted include is looked for beside the file that
# includes it, then in each of INCLUDE_DIRS; one found in neither (a moc
# file) is not followed. Every file read is written into DEPFILE, so the
# check runs again when any of them changes.
#
# -DTARGET=name -DFILES=<file listing the paths, one a line>
# -DWIDGETS_DIR=<Qt's QtWidgets include folder> -DINCLUDE_DIRS=<dir|dir...>
# -DSTAMP=<written when clean> -DDEPFILE=<the files read, for the build tool>

set(print_dialogs QAbstractPrintDialog QPageSetupDialog QPrintDialog QPrintPreviewDialog
    QPrintPreviewWidget qabstractprintdialog.h qpagesetupdialog.h qprintdialog.h
    qprintpreviewdialog.h qprintpreviewwidget.h)

string(REPLACE "|" ";" INCLUDE_DIRS "${INCLUDE_DIRS}")
file(STRINGS "${FILES}" listed)
set(queue "")
foreach(path IN LISTS listed)
  if(NOT path STREQUAL "")
    list(APPEND queue "${path}")
  endif()
endforeach()
list(REMOVE_DUPLICATES queue)
set(seen ${queue})
set(found "")

while(queue)
  list(POP_FRONT queue path)
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(here "${path}" DIRECTORY)
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    set(widget FALSE)
    if(quote STREQUAL "\"")
      if(name MATCHES "^widgets/")
        set(widget TRUE)
      else()
        # The project's own header: read it too.
        foreach(dir IN ITEMS "${here}" ${INCLUDE_DIRS})
          if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
            get_filename_component(header "${dir}/${name}" ABSOLUTE)
            if(NOT header IN_LIST seen)
              list(APPEND seen "${header}")
              list(APPEND queue "${header}")
            endif()
            break()
          endif()
        endforeach()
      endif()
    elseif(name MATCHES "^QtWidgets(/|$)")
      set(widget TRUE)
    elseif(name MATCHES "^QtPrintSupport/(.+)$")
      if(CMAKE_MATCH_1 IN_LIST print_dialogs)
        set(widget TRUE)
      endif()
    elseif(name IN_LIST print_dialogs)
      set(widget TRUE)
    elseif(NOT name MATCHES "/" AND EXISTS "${WIDGETS_DIR}/${name}")
      set(widget TRUE)
    endif()
    if(widget)
      string(STRIP "${line}" line)
      string(APPEND found "\n  ${path}: ${line}")
    endif()
  endforeach()
endwhile()

if(DEPFILE)
  list(JOIN seen " \\\n  " read)
  file(WRITE "${DEPFILE}" "${STAMP}: \\\n  ${read}\n")
endif()

if(found)
  message(FATAL_ERROR
    "${TARGET} keeps rules and links no widget code, but these files include a widget header:"
    "${found}\n"
    "Move the code that needs the widget to the window side, or keep the rule free of it.")
endif()
file(TOUCH "${STAMP}")
