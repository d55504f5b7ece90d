# The engine's benchmarks, run by hand: RefreshListing and Select all of a large archive against
# `unzip -v` (bin/bench_refresh_listing [members] [runs] [work directory]), and the program's
# start until it is idle with the listing shown (target bench_start_to_idle).
add_executable(bench_refresh_listing ${CMAKE_CURRENT_LIST_DIR}/refresh_listing.cpp)
target_link_libraries(bench_refresh_listing PRIVATE vskprog)
target_compile_definitions(bench_refresh_listing PRIVATE VESKA_BENCH_DIR="${CMAKE_CURRENT_LIST_DIR}")
add_dependencies(bench_refresh_listing cmd pkzip2)

find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_custom_target(bench_start_to_idle
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/start_to_idle.py
          --programs $<TARGET_FILE_DIR:veska> --work ${CMAKE_CURRENT_BINARY_DIR}/listing-data
  DEPENDS veska_program
  USES_TERMINAL
  COMMENT "Timing VESKA's start with a listing of 100,000 members against unzip -v")
