# Install rules: the executable in bin/, what it reads at run time in share/fenwyx/, and the
# desktop's menu entry, icons and AppStream metainfo so a package manager can offer it.
include(GNUInstallDirs)

set(FENWYX_APP_ID org.example.fenwyx)
set(FENWYX_ICON_SOURCE ${PROJECT_SOURCE_DIR}/assets/icons/fenwyx.png)
set(FENWYX_ICON_SIZES 16 32 48 64 128 256)

# The theme's sizes are scaled from the one artwork at build time, so they never fall behind it.
set(FENWYX_ICON_FILES)
foreach(size IN LISTS FENWYX_ICON_SIZES)
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/fenwyx.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND fenwyx_iconsizes ${FENWYX_ICON_SOURCE} ${size} ${icon}
        DEPENDS fenwyx_iconsizes ${FENWYX_ICON_SOURCE}
        VERBATIM)
    list(APPEND FENWYX_ICON_FILES ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(fenwyx_theme_icons ALL DEPENDS ${FENWYX_ICON_FILES})

install(TARGETS fenwyx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The templates a first start copies into the user's data folder.
foreach(folder IN ITEMS bg reports Wave emoticons)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/assets/${folder})
        install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/${folder} DESTINATION ${CMAKE_INSTALL_DATADIR}/fenwyx)
    endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${FENWYX_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${FENWYX_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The user guide's HTML pages, built from docs/guide/ by tools/guidehtml; under doc/, not beside the
# templates, so that a first start does not copy them into the data folder.
install(DIRECTORY ${CMAKE_BINARY_DIR}/guide DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fenwyx)
