# One test per fuzz target, built with the ordinary compiler: the target's own source replays
# every file of its kept corpus (tests/fuzz/corpus/TARGET) and its seeds, without libFuzzer.
include("${CMAKE_CURRENT_LIST_DIR}/targets.cmake")
foreach(target IN LISTS FP_FUZZ_TARGETS)
  set(fuzz "${CMAKE_CURRENT_LIST_DIR}")
  add_executable(${target}_replay_test "${fuzz}/replay_test.cpp" "${fuzz}/${target}_fuzzer.cpp")
  target_link_libraries(${target}_replay_test PRIVATE fp_surface GTest::gtest GTest::gtest_main)
  target_include_directories(${target}_replay_test PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${target}_replay_test PRIVATE
    FP_SOURCE_DIR="${fp_build_machine_drive}${PROJECT_SOURCE_DIR}"
    FP_FUZZ_CORPUS_DIR="${fp_build_machine_drive}${fuzz}/corpus/${target}"
    FP_FUZZ_SEEDS_DIR="${fp_build_machine_drive}${fuzz}/seeds/${target}")
  gtest_discover_tests(${target}_replay_test TEST_PREFIX "${target}." DISCOVERY_TIMEOUT 60
                       DISCOVERY_MODE ${FP_TEST_DISCOVERY_MODE})
endforeach()
