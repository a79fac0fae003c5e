# `cpack -G DEB` (make package): Debian packages of what `cmake --install`
# puts under /usr, one for each part: larvium, the game (section games), and
# larvium-sweep, the tool that runs many of its worlds (section science: a
# tool, installed in /usr/bin, not a game).  Their library dependencies come
# from dpkg-shlibdeps.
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
# Both packages come from one source, so they carry the same two documents.
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/larvium)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/larvium-sweep COMPONENT sweep)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larvium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL larvium sweep)
set(CPACK_DEBIAN_LARVIUM_PACKAGE_NAME larvium)
set(CPACK_DEBIAN_SWEEP_PACKAGE_NAME larvium-sweep)
# Each package's summary line, then its long description (CPack indents it
# and turns an empty line into the paragraph mark).
set(CPACK_COMPONENT_LARVIUM_DESCRIPTION
    "artificial-life simulation of bugs in a generated world
Larvium generates a world of 250 x 180 cells with terrain and regrowing food
and hatches bugs into it that wander, graze, hunt, flee, court and hatch
offspring that inherit and mutate their parents' genes, up to 4000 at a time.
You watch them through a scrolled close-up viewport, a live world map and
population graphs on a 320x200 256-colour display in a window, pick any bug
to inspect and follow it, and when you quit the whole world is saved.

A headless mode runs the simulation at full speed and writes statistics,
summaries and charts, for experiments.")
set(CPACK_COMPONENT_SWEEP_DESCRIPTION
    "many headless Larvium runs on every core, over ssh or on Slurm
larvium-sweep plans many headless runs of Larvium (seeds times settings),
has GNU parallel run them on the cores of one or several machines, or a
Slurm job array on a cluster, and gathers their summaries into one table
and one chart of the populations.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LARVIUM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_LARVIUM_PACKAGE_SECTION games)
set(CPACK_DEBIAN_SWEEP_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The charts' texts are set in DejaVu Sans.  The sweep tool starts the game's
# program of the same version, runs its plans through GNU parallel, and
# submits them to a cluster through Slurm's client when asked to.
set(CPACK_DEBIAN_LARVIUM_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_SWEEP_PACKAGE_DEPENDS "larvium (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_SWEEP_PACKAGE_RECOMMENDS "parallel, fonts-dejavu-core")
set(CPACK_DEBIAN_SWEEP_PACKAGE_SUGGESTS "slurm-client")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
