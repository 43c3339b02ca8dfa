cmake_minimum_required(VERSION 3.25)

# Run by the build (cmake -P) for each widget-free target: fails, naming each
# file and include, when one of its files includes a widget header. A widget
# header is a Qt Widgets header (<QWidget>, <QtWidgets/QDialog>, <qlabel.h>,
# the module header <QtWidgets>), a print dialog of Qt Print Support, or one
# of the program's shared widget helpers ("core/widgets/...").
#
# -DTARGET=name -DFILES=<file listing the paths, one a line>
# -DWIDGETS_DIR=<Qt's QtWidgets include folder> -DSTAMP=<written when clean>

set(print_dialogs QAbstractPrintDialog QPageSetupDialog QPrintDialog QPrintPreviewDialog
    QPrintPreviewWidget qabstractprintdialog.h qpagesetupdialog.h qprintdialog.h
    qprintpreviewdialog.h qprintpreviewwidget.h)

file(STRINGS "${FILES}" paths)
set(found "")
foreach(path IN LISTS paths)
  if(path STREQUAL "")
    continue()
  endif()
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    set(widget FALSE)
    if(quote STREQUAL "\"")
      if(name MATCHES "^core/widgets/")
        set(widget TRUE)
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
endforeach()

if(found)
  message(FATAL_ERROR
    "${TARGET} keeps rules and links no widget code, but these files include a widget header:"
    "${found}\n"
    "Move the code that needs the widget to the window side, or keep the rule free of it.")
endif()
file(TOUCH "${STAMP}")
