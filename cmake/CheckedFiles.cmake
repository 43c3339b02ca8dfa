# What the include checks run by the build (cmake -P) share. Included, it
# reads the paths listed in FILES into `queue` (the files to read) and `seen`
# (every file read or queued); tesselin_end_check() writes every file seen
# into DEPFILE, so the check runs again when any of them changes, and fails
# on what the check put in `found`.

file(STRINGS "${FILES}" listed)
set(queue "")
foreach(path IN LISTS listed)
  if(NOT path STREQUAL "")
    list(APPEND queue "${path}")
  endif()
endforeach()
list(REMOVE_DUPLICATES queue)
set(seen ${queue})

# Ends the check: a failure naming the target, `what` it did, each include
# in `found` and the `advice`; or, where nothing was found, the stamp.
macro(tesselin_end_check what advice)
  if(DEPFILE)
    list(JOIN seen " \\\n  " read)
    file(WRITE "${DEPFILE}" "${STAMP}: \\\n  ${read}\n")
  endif()
  if(found)
    message(FATAL_ERROR "${TARGET} ${what}:" "${found}\n" "${advice}")
  endif()
  file(TOUCH "${STAMP}")
endmacro()
