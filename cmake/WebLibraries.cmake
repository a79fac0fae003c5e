# The outside libraries as the WebAssembly build sees them.
#
# There is no libpng or cairo for WebAssembly here, so the files that use them
# are left out of their subsystems and their *_unavailable.cpp stand-ins (which
# say so and write nothing) take their place; the targets the subsystems name
# stay, empty.  JSON is a library of headers only: Debian's own are used, from a
# folder of their own, since the compiler must not see the rest of the host's
# headers.
set(LARVIUM_LEFT_OUT_SOURCES "/(png_writer|population_chart|run_plot)\\.cpp$")

add_library(PkgConfig::PNG INTERFACE IMPORTED)
add_library(PkgConfig::CAIRO INTERFACE IMPORTED)

find_path(LARVIUM_HOST_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(larvium_web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${larvium_web_headers})
file(CREATE_LINK ${LARVIUM_HOST_JSON_DIR}/nlohmann ${larvium_web_headers}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${larvium_web_headers})

# Every object of the build: C++ exceptions (the program ends through one,
# ProgramExit) in the form that works with the page's waits, and the vector
# instructions, which make the simulation faster with the same results.
add_compile_options(-fexceptions -msimd128)
add_link_options(-fexceptions)
