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
# The user's documents: a short README (the developer README stays in the repository), the
# copyright, the changelog and the manual page kurolo(1) in English and Japanese; compressed as
# Debian wants them (gzip -9n, so the files are the same at every build).
set(KUROLO_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
set(KUROLO_CHANGELOG ${CMAKE_SOURCE_DIR}/resources/package/changelog)
file(STRINGS ${KUROLO_CHANGELOG} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^kurolo \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "resources/package/changelog: the first entry is not version ${PROJECT_VERSION}")
endif()
set(KUROLO_MANUAL_DATE "2027-01-03")
set(KUROLO_DOC_OUTPUTS)
foreach(lang en ja)
    configure_file(${CMAKE_SOURCE_DIR}/resources/man/kurolo.${lang}.1.in
        ${KUROLO_DOCS_DIR}/${lang}/kurolo.1.configured @ONLY)
    set(page ${KUROLO_DOCS_DIR}/${lang}/kurolo.1)
    # Japanese text (the Japanese page, and the English page's Japanese captions) may break
    # between any two characters.
    # In the Japanese page, lines of Japanese text also run on without a space.
    set(sed ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 sed)
    set(scripts ${CMAKE_SOURCE_DIR}/resources/man/ja-breaks.sed)
    set(join)
    if(lang STREQUAL "ja")
        list(APPEND scripts ${CMAKE_SOURCE_DIR}/resources/man/ja-join.sed)
        set(join | ${sed} -f ${CMAKE_SOURCE_DIR}/resources/man/ja-join.sed)
    endif()
    add_custom_command(OUTPUT ${page}
        COMMAND ${sed} -f ${CMAKE_SOURCE_DIR}/resources/man/ja-breaks.sed ${page}.configured
            ${join} > ${page}
        DEPENDS ${page}.configured ${scripts}
        COMMENT "Letting the ${lang} manual page break Japanese text")
    add_custom_command(OUTPUT ${page}.gz
        COMMAND gzip -9nfk ${page}
        DEPENDS ${page}
        COMMENT "Compressing the ${lang} manual page")
    list(APPEND KUROLO_DOC_OUTPUTS ${page}.gz)
endforeach()
add_custom_command(OUTPUT ${KUROLO_DOCS_DIR}/changelog.gz
    COMMAND gzip -9nc ${KUROLO_CHANGELOG} > ${KUROLO_DOCS_DIR}/changelog.gz
    DEPENDS ${KUROLO_CHANGELOG}
    COMMENT "Compressing the changelog")
list(APPEND KUROLO_DOC_OUTPUTS ${KUROLO_DOCS_DIR}/changelog.gz)
add_custom_target(kurolo_docs ALL DEPENDS ${KUROLO_DOC_OUTPUTS})
add_dependencies(Kurolo kurolo_docs)

install(FILES ${KUROLO_DOCS_DIR}/en/kurolo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KUROLO_DOCS_DIR}/ja/kurolo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
# Not CMAKE_INSTALL_DOCDIR: that is named after the project (Kurolo), the package is kurolo.
set(KUROLO_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kurolo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/package/README
    ${CMAKE_SOURCE_DIR}/resources/package/copyright ${KUROLO_DOCS_DIR}/changelog.gz
    DESTINATION ${KUROLO_INSTALL_DOC_DIR})

# The Debian package: cpack -G DEB in the build folder gives kurolo_<version>_<arch>.deb.
# Nobody has published an address for the project yet: .invalid says so (RFC 2606) where a
# made-up domain would pretend; whoever publishes the package sets the real one.
set(KUROLO_PACKAGE_MAINTAINER "Kurolo developers <kurolo-developers@kurolo.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME kurolo)
set(CPACK_PACKAGE_VENDOR "Kurolo developers")
set(CPACK_PACKAGE_CONTACT "${KUROLO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ring launcher for the X11 desktop, Japanese user interface")
# Each line at most 80 characters, as Debian wants the long description.
set(CPACK_PACKAGE_DESCRIPTION "Kurolo shows a group of shortcut items as an animated ring of icons
around a point of the screen, on a global hot key, a double-click on the bare
desktop, the tray icon or the command kurolo --show, and starts the item
chosen. Groups, items and options are edited in dialogs.")
# No home page field unless the project has a real one.
if(KUROLO_HOMEPAGE_URL MATCHES "^https?://" AND
   NOT KUROLO_HOMEPAGE_URL MATCHES "^https?://([^/]*[.@])?(example\\.(org|com|net)|[^/]*\\.(invalid|test|example|localhost))([:/]|$)")
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KUROLO_HOMEPAGE_URL})
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The linked libraries come from cmake/PackageDepends.cmake. Besides them, what the program loads
# by name: Qt's X11 platform plugin, Qt's own Japanese texts, a font for the Japanese texts, the
# MIME data and the icon theme of the shell icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, \
fonts-ipafont-gothic | fonts-japanese-gothic, shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, pulseaudio | pipewire-pulse")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageDepends.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
