# FP_FUZZ_TARGETS: the names in tests/fuzz/targets.txt, the one list of the fuzz targets. CMake
# configures again when the list changes.
set(fp_fuzz_list "${CMAKE_CURRENT_LIST_DIR}/targets.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${fp_fuzz_list}")
file(STRINGS "${fp_fuzz_list}" fp_fuzz_lines REGEX "^[a-z]")
set(FP_FUZZ_TARGETS)
foreach(line IN LISTS fp_fuzz_lines)
  string(REGEX MATCH "^[a-z_]+" name "${line}")
  list(APPEND FP_FUZZ_TARGETS ${name})
endforeach()
