# Run by cpack once it has made the package (CPACK_POST_BUILD_SCRIPTS):
# writes the path each package file will have, one a line, into
# <package directory>/packages.txt, for scripts/package. CPack names the
# files it made in its staging folder (CPACK_PACKAGE_FILES) and then copies
# them into CPACK_PACKAGE_DIRECTORY.
set(paths "")
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${file}" NAME)
  string(APPEND paths "${CPACK_PACKAGE_DIRECTORY}/${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/packages.txt" "${paths}")
