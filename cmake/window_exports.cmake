# window_exports.cmake — writes the dynamic list of the symbols the game binary
# exports to the window module: every symbol the module takes from outside, and
# every one it carries a weak or unique copy of (inline functions' statics,
# vtables, type info), so that both sides use the binary's one. Exporting all
# of the binary's symbols instead would work as well but would cost every
# window start about 0.7 MiB of symbol names read in.
#   cmake -DNM=nm -DMODULE=demon-forge-window.so -DOUT=window_exports.list -P window_exports.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE}
                OUTPUT_VARIABLE lines RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${lines}")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ @]+)(@[^ ]*)? ([UVWu]) ")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT names)
list(REMOVE_DUPLICATES names)
list(JOIN names ";\n  " body)
set(text "{\n  ${body};\n};\n")
# Only a change relinks the binary.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
