# `cpack -G DEB` (make package): a Debian package of what `cmake --install`
# puts under /usr.  Its library dependencies come from dpkg-shlibdeps.
set(LARVIUM_PACKAGE_MAINTAINER "Larvium developers <larvium@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

# The package's documents, as Debian requires them: the copyright file and a
# compressed changelog (dated from SOURCE_DATE_EPOCH when that is set).
string(TIMESTAMP larvium_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(larvium_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/larvium)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larvium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "artificial-life simulation of bugs in a generated world")
# The long description under the summary line (CPack indents it and turns
# the empty line into the paragraph mark).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Larvium generates a world of 250 x 180 cells with terrain and regrowing food
and hatches bugs into it that wander, graze, hunt, flee, court and hatch
offspring that inherit and mutate their parents' genes, up to 4000 at a time.
You watch them through a scrolled close-up viewport, a live world map and
population graphs on a 320x200 256-colour display in a window, pick any bug
to inspect and follow it, and when you quit the whole world is saved.

A headless mode runs the simulation at full speed and writes statistics,
for experiments.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LARVIUM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# larvium-sweep runs its plans through GNU parallel, and submits them to a
# cluster through Slurm's client when asked to; the charts' texts are set in
# DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "parallel, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "slurm-client")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
