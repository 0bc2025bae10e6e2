# The Debian package, made by `cpack` in a build configured by scripts/package
# (Release, QUARNEL_DEBIAN_FILES on, the map page built first).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUARNEL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What cpack made, listed in <package directory>/packages.txt.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/QuarnelPackageFiles.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quarnel_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the binary links, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis is the project's DESCRIPTION; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quarnel shows a Spotdesk station-list extract, a tab-separated text file of
callsigns, names, places, Maidenhead locators and update dates, in a grid.
It finds stations by part of a callsign or of a grid locator, shades
recently updated entries, and writes the list as a script for an offline
map page, which the package includes.")

include(CPack)
