# The outside libraries as the WebAssembly build sees them.
#
# There is no libpng or cairo for WebAssembly here, so the files that use them
# are left out of their subsystems and their *_unavailable.cpp stand-ins (which
# say so and write nothing) take their place; the targets the subsystems name
# stay, empty.  JSON and CLI11 are libraries of headers only: Debian's own are
# used, each from a folder of its own, since the compiler must not see the rest
# of the host's headers.
set(LARVIUM_LEFT_OUT_SOURCES "/(png_writer|population_chart|run_plot|gene_plot)\\.cpp$")

add_library(PkgConfig::PNG INTERFACE IMPORTED)
# Headers that declare a cairo context still compile, against a stand-in.
add_library(larvium_cairo INTERFACE)
target_include_directories(larvium_cairo SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web)

set(larvium_web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${larvium_web_headers})
# larvium_host_headers(target folder header): the host's folder of headers,
# found by one of its headers, as the target.
function(larvium_host_headers target folder header)
  find_path(larvium_host_${folder} ${folder}/${header} PATHS /usr/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(CREATE_LINK ${larvium_host_${folder}}/${folder} ${larvium_web_headers}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${larvium_web_headers})
endfunction()
larvium_host_headers(nlohmann_json::nlohmann_json nlohmann json.hpp)
larvium_host_headers(CLI11::CLI11 CLI CLI.hpp)

# Every object of the build: C++ exceptions (the program ends through one,
# ProgramExit) in the form that works with the page's waits, and the vector
# instructions, which make the simulation faster with the same results.
add_compile_options(-fexceptions -msimd128 -flto)
add_link_options(-fexceptions -flto)
