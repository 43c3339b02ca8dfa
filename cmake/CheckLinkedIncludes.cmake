cmake_minimum_required(VERSION 3.25)

# Run by the build (cmake -P) for each library of the program: fails, naming
# each file and include, when one of its files includes a header of a folder
# under src/ that no library it links (however indirectly) is built from. A
# header of the target's own folders is read in turn, listed or not, so a
# header-only piece is held to the same links as the code that includes it.
#
# -DTARGET=name -DFILES=<file listing the paths, one a line>
# -DSRC=<the src folder> -DOWN=<folders of the target, dir|dir...>
# -DLINKED=<folders the target may include from, dir|dir...>
# -DSTAMP=<written when clean> -DDEPFILE=<the files read, for the build tool>

string(REPLACE "|" ";" OWN "${OWN}")
string(REPLACE "|" ";" LINKED "${LINKED}")
include("${CMAKE_CURRENT_LIST_DIR}/CheckedFiles.cmake")
set(found "")

while(queue)
  list(POP_FRONT queue path)
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+/[^\"/]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    if(NOT EXISTS "${SRC}/${name}")
      continue()
    endif()
    get_filename_component(folder "${name}" DIRECTORY)
    if(NOT folder IN_LIST LINKED)
      string(STRIP "${line}" line)
      string(APPEND found "\n  ${path}: ${line} (${folder})")
    elseif(folder IN_LIST OWN AND NOT "${SRC}/${name}" IN_LIST seen)
      list(APPEND seen "${SRC}/${name}")
      list(APPEND queue "${SRC}/${name}")
    endif()
  endforeach()
endwhile()

tesselin_end_check("includes headers of folders whose libraries it does not link"
  "Link the library that owns the header in the target's CMakeLists.txt, or move the code.")
