# Fuzz targets for the readers of outside files (libFuzzer, clang only), their seed corpora
# and a bounded run of each as a test. Configure with -DMILTEQ_FUZZ=ON and clang, usually
# with -DMILTEQ_SANITIZE=ON; scripts/fuzz runs them for longer.
option(MILTEQ_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(MILTEQ_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs as a test")

if(NOT MILTEQ_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "MILTEQ_FUZZ needs clang (CXX=clang++); the fuzz targets are left out")
  return()
endif()
if(NOT MILTEQ_SANITIZE)
  message(FATAL_ERROR "MILTEQ_FUZZ needs MILTEQ_SANITIZE=ON: the fuzzers run under AddressSanitizer")
endif()
enable_testing()

# Coverage for the fuzzer over all the game code the readers reach.
foreach(lib ${MILTEQ_LAYER_LIBRARIES} milteq_platform_common milteq_platform_headless)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()

set(FUZZ_SEEDS ${CMAKE_BINARY_DIR}/fuzz-seeds)
set(FUZZ_CORPUS ${CMAKE_BINARY_DIR}/fuzz-corpus)

# Saves and a settings file written by the game itself.
add_executable(milteq-fuzz-seeds fuzz/make_seeds.cpp)
target_include_directories(milteq-fuzz-seeds PRIVATE fuzz)
target_link_libraries(milteq-fuzz-seeds PRIVATE milteq_game milteq_platform_headless)
add_custom_command(
  OUTPUT ${FUZZ_SEEDS}/save/SaveData01.sav ${FUZZ_SEEDS}/ini/config.ini
  COMMAND milteq-fuzz-seeds ${FUZZ_SEEDS}
  DEPENDS milteq-fuzz-seeds
  COMMENT "Writing saves and settings as fuzz seeds"
  VERBATIM)
add_custom_target(fuzz_seeds ALL DEPENDS ${FUZZ_SEEDS}/save/SaveData01.sav ${FUZZ_SEEDS}/ini/config.ini)

# The test floors and the world's floors, compiled, are the map seeds.
file(GLOB FUZZ_TEST_FLOORS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/floors/*.flr)
milteq_compile_floors("${FUZZ_TEST_FLOORS}" ${FUZZ_SEEDS}/map fuzz_map_seeds)
add_dependencies(fuzz_map_seeds floors)

set(fuzz_seed_dirs_map ${FUZZ_SEEDS}/map ${MILTEQ_GAME_DIR}/map)
set(fuzz_seed_dirs_save ${FUZZ_SEEDS}/save)
set(fuzz_seed_dirs_ini ${FUZZ_SEEDS}/ini ${CMAKE_SOURCE_DIR}/fuzz/corpus/ini)
set(fuzz_seed_dirs_shop ${CMAKE_SOURCE_DIR}/fuzz/corpus/shop)
set(fuzz_seed_dirs_message ${CMAKE_SOURCE_DIR}/fuzz/corpus/message)

set(MILTEQ_FUZZ_TARGETS)
foreach(reader map save ini shop message)
  set(target milteq-fuzz-${reader})
  add_executable(${target} fuzz/${reader}_reader_fuzz.cpp)
  target_include_directories(${target} PRIVATE fuzz)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE milteq_game milteq_platform_headless)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(${target} fuzz_seeds fuzz_map_seeds)
  list(APPEND MILTEQ_FUZZ_TARGETS ${target})
  # The corpus the fuzzer grows lives in the build folder; the seeds are only read.
  file(MAKE_DIRECTORY ${FUZZ_CORPUS}/${reader})
  # A failing input is kept as fuzz-findings/<reader>/crash-... (or leak-, timeout-, oom-).
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-findings/${reader})
  add_test(NAME fuzz_${reader}
           COMMAND ${target} -max_total_time=${MILTEQ_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-findings/${reader}/
                   ${FUZZ_CORPUS}/${reader} ${fuzz_seed_dirs_${reader}})
  # The fuzzing time, plus room to start, merge the corpus and print the totals.
  math(EXPR fuzz_timeout "${MILTEQ_FUZZ_SECONDS} + 300")
  set_tests_properties(fuzz_${reader} PROPERTIES TIMEOUT ${fuzz_timeout} LABELS fuzz)
endforeach()
add_custom_target(fuzz DEPENDS ${MILTEQ_FUZZ_TARGETS})
