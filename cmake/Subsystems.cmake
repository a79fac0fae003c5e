# The program's layers, lowest first: a subsystem includes and links only the
# layers before it.  The platform backends (platform/headless, platform/sdl)
# belong to the platform layer and use only its interface; only the program's
# entry point and tests choose one.  tools/check_layers.py checks every
# include against this order (the `layers` tests), and larvium_subsystem
# refuses a link that points up.  A call that must go up (the user-interface
# service from inside a long pass, the views redrawn by the simulation) goes
# through a table of function pointers that the lower layer declares and the
# higher one fills in, such as the simulation's display seam.
set(LARVIUM_LAYERS platform text program gfx sim files worldgen screens experiment shell)

# The layer a folder under src/ belongs to: its first component.
function(larvium_layer_of folder out)
  string(REGEX REPLACE "^src/" "" rel "${folder}")
  string(REGEX REPLACE "/.*$" "" layer "${rel}")
  list(FIND LARVIUM_LAYERS "${layer}" rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "${folder} is in no layer of LARVIUM_LAYERS")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
  set(${out}_RANK ${rank} PARENT_SCOPE)
endfunction()

# Sources that the build leaves out of every subsystem, a regular expression.
# The WebAssembly build (cmake/Web.cmake) has no libpng or cairo: it leaves out
# the files that need them and takes their *_unavailable.cpp stand-ins, which
# every other build leaves out.
if(NOT DEFINED LARVIUM_LEFT_OUT_SOURCES)
  set(LARVIUM_LEFT_OUT_SOURCES "_unavailable\\.cpp$")
endif()

# larvium_subsystem(name folder deps...)
# Builds the static library larvium_<name> from the .cpp files directly inside
# <folder> (not its sub-folders).  deps are the libraries it uses directly:
# subsystems of lower layers (or, for a backend, its layer's interface) and
# outside libraries.
function(larvium_subsystem name folder)
  larvium_layer_of(${folder} layer)
  set_property(GLOBAL PROPERTY LARVIUM_LAYER_OF_larvium_${name} ${layer})
  foreach(dep ${ARGN})
    get_property(dep_layer GLOBAL PROPERTY LARVIUM_LAYER_OF_${dep})
    if(NOT dep_layer)
      continue()  # an outside library
    endif()
    list(FIND LARVIUM_LAYERS ${dep_layer} dep_rank)
    set(is_interface FALSE)
    if(dep STREQUAL "larvium_${layer}" AND NOT name STREQUAL layer)
      set(is_interface TRUE)
    endif()
    if(NOT dep_rank LESS layer_RANK AND NOT is_interface)
      message(FATAL_ERROR "larvium_${name} (layer ${layer}) may not link ${dep} (layer ${dep_layer})")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "${LARVIUM_LEFT_OUT_SOURCES}")
  add_library(larvium_${name} STATIC ${sources})
  target_include_directories(larvium_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(larvium_${name} PRIVATE larvium_warnings PUBLIC ${ARGN})
endfunction()

# larvium_check_links(what layer libs...): fails the configuration when a
# program of the given layer (a test program, say) names a library of a higher
# layer.  Libraries of no layer (outside ones, the headless backend's interface
# included) pass.
function(larvium_check_links what layer)
  list(FIND LARVIUM_LAYERS ${layer} rank)
  foreach(lib ${ARGN})
    get_property(lib_layer GLOBAL PROPERTY LARVIUM_LAYER_OF_${lib})
    if(lib_layer)
      list(FIND LARVIUM_LAYERS ${lib_layer} lib_rank)
      if(lib_rank GREATER rank)
        message(FATAL_ERROR "${what} (layer ${layer}) may not link ${lib} (layer ${lib_layer})")
      endif()
    endif()
  endforeach()
endfunction()
