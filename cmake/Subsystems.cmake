# larvium_subsystem(name folder deps...)
# Builds the static library larvium_<name> from the .cpp files directly inside
# <folder> (not its sub-folders) and appends it to the list that larvium_all
# links as one group, so subsystems may call each other in both directions.
set_property(GLOBAL PROPERTY LARVIUM_LIBS "")
function(larvium_subsystem name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(larvium_${name} STATIC ${sources})
  target_include_directories(larvium_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(larvium_${name} PRIVATE larvium_warnings PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LARVIUM_LIBS larvium_${name})
endfunction()

# larvium_all: every subsystem library linked as one group (call after all
# subsystems are declared).
function(larvium_make_all)
  get_property(libs GLOBAL PROPERTY LARVIUM_LIBS)
  add_library(larvium_all INTERFACE)
  target_link_libraries(larvium_all INTERFACE "$<LINK_GROUP:RESCAN,${libs}>")
endfunction()
