# The WebAssembly builds (`make web`, the `web` preset, Debian's emscripten):
#
#   larvium.html, larvium-page.js   the page (our own) and its script
#   larvium.js, larvium.wasm        the program in the page, on the web backend
#   larvium-node.js                 the headless program for node, all in one
#                                   file; `node larvium.js` hands over to it
#   Larvium.IDF, Larvium.IMG        the data files, from the desktop build
#
# The desktop build in LARVIUM_NATIVE_BUILD_DIR (build/) must be there first:
# its tools' outputs (the data files, the console glyphs) are taken from it.
#
# The folder is all a static web server needs.  Included by the top-level
# CMakeLists.txt after the subsystems, in place of everything that follows
# there (tools, tests, packaging), which a browser has no use for.
set(LARVIUM_NATIVE_BUILD_DIR "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "The desktop build whose data files (and, for the tests, program) the web build uses")
set(larvium_page_dir ${CMAKE_SOURCE_DIR}/src/platform/web/page)

# The platform layer's console glyphs, as the desktop build's tool wrote them.
set(larvium_console_glyphs_file ${CMAKE_BINARY_DIR}/generated/console_glyphs.inc)
add_custom_command(
  OUTPUT ${larvium_console_glyphs_file}
  COMMAND ${CMAKE_COMMAND} -E copy ${LARVIUM_NATIVE_BUILD_DIR}/generated/console_glyphs.inc
          ${larvium_console_glyphs_file}
  DEPENDS ${LARVIUM_NATIVE_BUILD_DIR}/generated/console_glyphs.inc VERBATIM)
target_sources(larvium_platform PRIVATE ${larvium_console_glyphs_file})
target_include_directories(larvium_platform PRIVATE ${CMAKE_BINARY_DIR}/generated)

larvium_subsystem(web src/platform/web larvium_platform)

# The program in the page.  Waiting hands the page's thread back to the
# browser (asyncify), and the working folder is the browser's storage.
add_executable(larvium_page src/web_main.cpp)
target_compile_definitions(larvium_page PRIVATE LARVIUM_WEB_PAGE=1)
target_link_libraries(larvium_page PRIVATE larvium_warnings larvium_shell larvium_headless
                      larvium_web)
set_target_properties(larvium_page PROPERTIES OUTPUT_NAME larvium SUFFIX .js)
target_link_options(larvium_page PRIVATE
  -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072 -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1
  "-sEXPORTED_RUNTIME_METHODS=[FS]" "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  -sMODULARIZE=1 -sEXPORT_NAME=Larvium
  --pre-js ${larvium_page_dir}/pre.js --extern-post-js ${larvium_page_dir}/node-hand-over.js)
set_property(TARGET larvium_page APPEND PROPERTY LINK_DEPENDS ${larvium_page_dir}/pre.js
             ${larvium_page_dir}/node-hand-over.js)

# The headless program for node: the host's files as they are, no waiting.
add_executable(larvium_node src/web_main.cpp)
target_link_libraries(larvium_node PRIVATE larvium_warnings larvium_shell larvium_headless)
set_target_properties(larvium_node PROPERTIES OUTPUT_NAME larvium-node SUFFIX .js)
target_link_options(larvium_node PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  --pre-js ${larvium_page_dir}/node-pre.js)
set_property(TARGET larvium_node APPEND PROPERTY LINK_DEPENDS ${larvium_page_dir}/node-pre.js)

# The page, its script and the data files beside the programs.
set(larvium_web_files "")
foreach(file larvium.html larvium-page.js)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${larvium_page_dir}/${file} ${CMAKE_BINARY_DIR}/${file}
                     DEPENDS ${larvium_page_dir}/${file} VERBATIM)
  list(APPEND larvium_web_files ${CMAKE_BINARY_DIR}/${file})
endforeach()
foreach(file Larvium.IDF Larvium.IMG)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${LARVIUM_NATIVE_BUILD_DIR}/${file} ${CMAKE_BINARY_DIR}/${file}
                     DEPENDS ${LARVIUM_NATIVE_BUILD_DIR}/${file} VERBATIM)
  list(APPEND larvium_web_files ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(larvium_web_files ALL DEPENDS ${larvium_web_files})

# The tests (`make test` runs them): the node program against the desktop one,
# and the page in Debian's chromium.
enable_testing()
add_subdirectory(tests/web)
