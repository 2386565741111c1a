# What `cmake --install` puts where, and the .deb CPack builds from it.
#   bin/survival-days
#   share/survival-days/          the game's data (scene settings, icons)
#   share/applications/           the desktop entry
#   share/icons/hicolor/          the icon, as SVG and as PNGs made from it
#   share/metainfo/               AppStream metadata
# Fonts come from the system (fonts-dejavu-core).
include(GNUInstallDirs)

install(TARGETS survival-days RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/survival-days)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/survival-days.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/com.example.survivaldays.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/com.example.survivaldays.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/com.example.survivaldays.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at the sizes desktops ask for, rasterised from our SVG at build time.
set(icon_svg ${PROJECT_SOURCE_DIR}/assets/icons/survival-days.svg)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size 16 32 48 64 128 256 512)
  set(png ${PROJECT_BINARY_DIR}/packaging/icons/${size}/survival-days.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(sd_icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The .deb: its library dependencies are computed from the executable (dpkg-shlibdeps); the two
# it uses at run time without linking them are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME survival-days)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Survival Days developers <dev@survivaldays.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Eight short survival contests, one season at a time")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
