# The pointer shapes, written as cursor files from the drawings in src/core/cursors.
add_executable(qln_gen_cursors ${CMAKE_CURRENT_SOURCE_DIR}/gen_cursors.cpp)
target_link_libraries(qln_gen_cursors PRIVATE quillon_core)
set(QLN_CURSOR_FILES)
foreach(n 01 02 03 04 05 06 07 08 09 10 11 12 13)
  list(APPEND QLN_CURSOR_FILES ${QLN_GEN_DIR}/CURS${n})
endforeach()
add_custom_command(OUTPUT ${QLN_CURSOR_FILES}
  COMMAND qln_gen_cursors ${QLN_GEN_DIR}
  DEPENDS qln_gen_cursors VERBATIM)
list(APPEND QLN_GENERATED_RESOURCES ${QLN_CURSOR_FILES})
