# Installing: the program folder as one unit in lib/kurolo (never a krl.ini or items.xml: those
# are the user's), the command bin/kurolo (a link to the client in that folder), the desktop
# entry and the icon in the hicolor theme.
# The package is the same tree under /usr, made by CPack.
include(GNUInstallDirs)

# Fixed rather than CMAKE_INSTALL_LIBDIR: the program finds its command as ../../bin/kurolo.
set(KUROLO_INSTALL_PROGRAM_DIR lib/kurolo)

# The icon's PNG sizes, drawn from the artwork at build time by the program's own renderer.
set(KUROLO_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_executable(kurolo_render_icon ${CMAKE_SOURCE_DIR}/resources/tools/render_icon.cpp
    ${CMAKE_SOURCE_DIR}/ring/AppIcon.cpp ${CMAKE_SOURCE_DIR}/resources/resources.qrc)
target_include_directories(kurolo_render_icon PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kurolo_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(kurolo_render_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(KUROLO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(KUROLO_ICON_PNGS)
foreach(size ${KUROLO_ICON_SIZES})
    list(APPEND KUROLO_ICON_PNGS ${KUROLO_ICON_DIR}/${size}x${size}/apps/kurolo.png)
endforeach()
add_custom_command(OUTPUT ${KUROLO_ICON_PNGS}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:kurolo_render_icon> ${CMAKE_SOURCE_DIR}/resources/kurolo.svg ${KUROLO_ICON_DIR}
    DEPENDS kurolo_render_icon ${CMAKE_SOURCE_DIR}/resources/kurolo.svg
    COMMENT "Drawing the application icon's sizes")
add_custom_target(kurolo_icons ALL DEPENDS ${KUROLO_ICON_PNGS})
# Building the program is enough to install it (scripts/run.sh builds only the program).
add_dependencies(Kurolo kurolo_icons)

# The program folder: the program, the desktop library and the shipped read-only files.
install(TARGETS Kurolo kurolo_client RUNTIME DESTINATION ${KUROLO_INSTALL_PROGRAM_DIR})
install(TARGETS deskhook LIBRARY DESTINATION ${KUROLO_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/program/ DESTINATION ${KUROLO_INSTALL_PROGRAM_DIR}
    PATTERN "krl.ini" EXCLUDE PATTERN "items.xml" EXCLUDE)

# bin/kurolo: a relative link, so the tree works under any prefix and inside the package.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
# It names the client, which finds the program and its single-instance channel in its own folder.
file(CREATE_LINK ../${KUROLO_INSTALL_PROGRAM_DIR}/kurolo ${CMAKE_BINARY_DIR}/install/kurolo SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/kurolo DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names the command by its full path under the prefix given at install time.
install(CODE "
    set(KUROLO_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
    set(KUROLO_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
    set(KUROLO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(KUROLO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
")
install(FILES ${CMAKE_SOURCE_DIR}/resources/kurolo.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${KUROLO_ICON_SIZES})
    install(FILES ${KUROLO_ICON_DIR}/${size}x${size}/apps/kurolo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kurolo)

# The Debian package: cpack -G DEB in the build folder gives kurolo_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME kurolo)
set(CPACK_PACKAGE_VENDOR "Kurolo")
set(CPACK_PACKAGE_CONTACT "Kurolo developers <kurolo@kurolo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ring launcher for the X11 desktop (Japanese user interface)")
set(CPACK_PACKAGE_DESCRIPTION "Kurolo shows a group of shortcut items as an animated ring of icons
on a hot key, a double-click on the bare desktop or the tray icon, and starts the item chosen.")
if(KUROLO_HOMEPAGE_URL)
    set(CPACK_PACKAGE_HOMEPAGE_URL ${KUROLO_HOMEPAGE_URL})
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries load by name and shlibdeps cannot see: Qt's X11 platform plugin, a font for
# the Japanese texts, the MIME data and the icon theme of the shell icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-japanese-gothic, shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, pulseaudio | pipewire-pulse")
set(CPACK_STRIP_FILES ON)
include(CPack)
