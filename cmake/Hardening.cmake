# Debian's hardening flags for the Release build, the one packages are made
# from: fortified libc calls, a strong stack protector, format checks, and a
# read-only relocation table bound at start (relro, bindnow).  They are asked
# of dpkg-buildflags, so they follow Debian's own choice, with only the
# hardening features: the build keeps its own optimisation level, and no
# path rewriting or other reproducibility options are taken.  Sanitizer
# builds go without them (fortified calls hide accesses from the
# sanitizers).
if(NOT LARVIUM_HARDENING OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR LARVIUM_SANITIZE)
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

# larvium_build_flags(VAR NAME): dpkg-buildflags' NAME, hardening only.
function(larvium_build_flags var name)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            "DEB_${name}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${name}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

larvium_build_flags(larvium_cppflags CPPFLAGS)
larvium_build_flags(larvium_cflags CFLAGS)
larvium_build_flags(larvium_cxxflags CXXFLAGS)
larvium_build_flags(larvium_ldflags LDFLAGS)
add_compile_options(${larvium_cppflags} "$<$<COMPILE_LANGUAGE:C>:${larvium_cflags}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${larvium_cxxflags}>")
add_link_options(${larvium_ldflags})
message(STATUS "Hardening: ${larvium_cppflags} ${larvium_cxxflags} ${larvium_ldflags}")
