# Checks that folders stand in a line: no file includes a header of a folder
# above its own.
#
#   cmake -DROOT=<dir> -DFOLDERS=<a|b|c...> -P include-order.cmake
#
# FOLDERS lists folders under ROOT, lowest first, separated by "|"; headers are
# included by their path under ROOT ("display/live/mediator.h" for the folder
# display/live), in quotes or angle brackets; a quoted include found beside the
# file ("../editors/x.h") is taken from there. A file belongs to the deepest
# listed folder that holds it, an include to the deepest listed folder its path
# begins with. Every .h and .cpp
# of a listed folder and its subfolders is read; each include of a folder later in the list is
# named with its file and line, and the script fails.
if(NOT ROOT OR NOT FOLDERS)
  message(FATAL_ERROR "include-order.cmake needs ROOT and FOLDERS")
endif()
string(REPLACE "|" ";" folders "${FOLDERS}")
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The index in the list of the deepest folder that path lies in, -1 for none.
function(folder_of path result)
  set(found -1)
  set(found_length 0)
  set(index 0)
  foreach(folder ${folders})
    string(LENGTH "${folder}/" length)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER found_length)
      set(found ${index})
      set(found_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

set(wrong "")
set(checked 0)
set(index 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    folder_of("${source}" own)
    # A file of a deeper listed folder is read with that folder.
    if(own EQUAL index)
      math(EXPR checked "${checked} + 1")
      get_filename_component(source_dir "${ROOT}/${source}" DIRECTORY)
      file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<][^\">]*[\">]).*" "\\1" written "${line}")
        string(REGEX REPLACE "^.(.*).$" "\\1" header "${written}")
        # A quoted include found beside the file is read from there.
        if(written MATCHES "^\"" AND EXISTS "${source_dir}/${header}")
          get_filename_component(beside "${source_dir}/${header}" ABSOLUTE)
          file(RELATIVE_PATH header "${ROOT}" "${beside}")
        endif()
        folder_of("${header}" theirs)
        if(theirs GREATER own)
          list(GET folders ${own} own_name)
          list(GET folders ${theirs} their_name)
          string(APPEND wrong "  ${source} includes ${written}: ${own_name} lies below ${their_name}\n")
        endif()
      endforeach()
    endif()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()
if(wrong)
  message(FATAL_ERROR "A folder includes a header of a folder above it:\n${wrong}")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "No source found in the folders ${FOLDERS} under ${ROOT}")
endif()
message(STATUS "${checked} files in ${FOLDERS}: no include from a folder above")
