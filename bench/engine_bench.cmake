# The engine's benchmark: RefreshListing of a large archive against `unzip -v` (run by hand:
# bin/bench_refresh_listing [members] [runs]).
add_executable(bench_refresh_listing ${CMAKE_CURRENT_LIST_DIR}/refresh_listing.cpp)
target_link_libraries(bench_refresh_listing PRIVATE vskprog)
add_dependencies(bench_refresh_listing cmd pkzip2)
