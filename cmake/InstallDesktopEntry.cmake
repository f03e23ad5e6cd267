# Run at install time: writes the desktop entry with the command's full path under the prefix
# given then, quoted and escaped as the desktop entry format requires when it needs to be.
# Expects KUROLO_SOURCE_DIR, KUROLO_BINARY_DIR, KUROLO_BINDIR and KUROLO_DATADIR.
set(command "${CMAKE_INSTALL_PREFIX}/${KUROLO_BINDIR}/kurolo")
if(NOT command MATCHES "^[A-Za-z0-9/._+-]+$")
    # Quoting rule: a backslash before \ " ` $; then the string escape doubles every backslash.
    string(REPLACE "\\" "\\\\\\\\" command "${command}")
    foreach(c "\"" "`" "$")
        string(REPLACE "${c}" "\\\\${c}" command "${command}")
    endforeach()
    string(REPLACE "%" "%%" command "${command}")
    set(command "\"${command}\"")
endif()
set(KUROLO_COMMAND "${command}")
configure_file("${KUROLO_SOURCE_DIR}/resources/desktop/kurolo.desktop.in"
    "${KUROLO_BINARY_DIR}/install/kurolo.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KUROLO_DATADIR}/applications" TYPE FILE
    FILES "${KUROLO_BINARY_DIR}/install/kurolo.desktop")
