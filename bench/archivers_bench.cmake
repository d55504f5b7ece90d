# The archivers' benchmark: pkzip2 and pkunzip2 against Info-ZIP on the same data in the same run
# (run by hand: cmake --build <build> --target bench_archivers).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_custom_target(bench_archivers
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/archivers.py
          --programs $<TARGET_FILE_DIR:pkzip2> --work ${CMAKE_CURRENT_BINARY_DIR}/archivers-data
  DEPENDS pkzip2 pkunzip2
  USES_TERMINAL
  COMMENT "Timing pkzip2 and pkunzip2 against zip and unzip")
