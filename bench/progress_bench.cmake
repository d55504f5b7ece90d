# The progress path's cost: RefreshListing of a large archive under callgrind, the progress
# functions' share of its instructions (run by hand: python3 bench/progress_cost.py).
add_executable(bench_progress_cost ${CMAKE_CURRENT_LIST_DIR}/progress_cost.cpp)
target_link_libraries(bench_progress_cost PRIVATE vskprog)
add_dependencies(bench_progress_cost cmd pkzip2)
