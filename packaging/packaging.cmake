# The Debian package: CPack's DEB generator over the install rules, its dependencies computed
# from the binaries by dpkg-shlibdeps. scripts/package builds it; cpack -G DEB in a build
# directory does the same.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veska)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VESKA developers")
set(CPACK_PACKAGE_CONTACT "The VESKA developers <veska@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphical ZIP file manager")
# Wrapped by hand: Debian shows the lines as they are.
set(CPACK_PACKAGE_DESCRIPTION
"VESKA shows the members of a ZIP file in a window, one line each with name,
length, date, time and directory, in the order you choose. Select lines and
add, delete, extract or view them, or drag files from your file manager onto
the window to add them.

VESKA runs its own archiver pkzip2 and extractor pkunzip2 (built on libzip),
reads what they print and explains their exit codes in words. Both are useful
on their own from a terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt platform plugins are loaded at run time, so no binary names them: without one the
# program cannot open a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
# Installed into a staging root with the final prefix, so that the desktop entry's Exec names
# /usr/bin/veska.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
