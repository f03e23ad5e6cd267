# Run by CPack once the package's files are staged: the libraries the binaries link, as
# dpkg-shlibdeps gives them, added to the package's dependencies. CPack's own shlibdeps option
# would do the same, but it also calls ldconfig from maintainer scripts for any library under
# usr/lib, and the desktop library in the program folder is no public library.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(binaries)
foreach(path IN LISTS staged)
    if(NOT IS_SYMLINK "${path}")
        file(READ "${path}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            list(APPEND binaries "${path}")
        endif()
    endif()
endforeach()
if(NOT binaries)
    message(FATAL_ERROR "kurolo: no program found in the staged package")
endif()
find_program(KUROLO_SHLIBDEPS dpkg-shlibdeps)
if(NOT KUROLO_SHLIBDEPS)
    message(FATAL_ERROR "kurolo: packaging needs dpkg-shlibdeps (apt-get install dpkg-dev)")
endif()
# dpkg-shlibdeps wants a debian/control beside it; an empty one in a folder of its own.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND ${KUROLO_SHLIBDEPS} -O ${binaries}
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE substvars ERROR_VARIABLE errors RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${work}")
if(NOT status EQUAL 0 OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "kurolo: dpkg-shlibdeps failed (${status}): ${errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
