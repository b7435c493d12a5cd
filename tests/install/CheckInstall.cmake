# cmake -DBUILD=dir -DSOURCE=dir -DPREFIX=/prefix -DWORK=dir -P CheckInstall.cmake
# Runs `cmake --install` into WORK as DESTDIR and fails on the first missing or wrong file.
set(root ${WORK}${PREFIX})
file(REMOVE_RECURSE ${WORK})
set(prefix_existed FALSE)
if(EXISTS ${PREFIX})
    set(prefix_existed TRUE)
endif()
set(ENV{DESTDIR} ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
if(NOT prefix_existed AND EXISTS ${PREFIX})
    message(FATAL_ERROR "the install wrote to ${PREFIX} itself instead of DESTDIR")
endif()

if(NOT EXISTS ${root}/bin/fenwyx OR IS_DIRECTORY ${root}/bin/fenwyx)
    message(FATAL_ERROR "no executable ${root}/bin/fenwyx")
endif()
# The installed executable runs on its own (no library from the build tree) and needs no display.
execute_process(COMMAND ${root}/bin/fenwyx --version RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "Fenwyx v6.2\n")
    message(FATAL_ERROR "the installed fenwyx --version answered ${result}: ${output}")
endif()

# Every template the program ships is installed unchanged.
file(GLOB_RECURSE shipped RELATIVE ${SOURCE}/assets
    ${SOURCE}/assets/bg/* ${SOURCE}/assets/reports/* ${SOURCE}/assets/Wave/* ${SOURCE}/assets/emoticons/*)
list(LENGTH shipped count)
if(count LESS 9)
    message(FATAL_ERROR "expected the backgrounds and report templates, found only: ${shipped}")
endif()
foreach(asset IN LISTS shipped)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/assets/${asset}
        ${root}/share/fenwyx/${asset} RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "share/fenwyx/${asset} is missing or differs from assets/${asset}")
    endif()
endforeach()

# Each theme icon is a PNG of the size its folder names (width and height from the IHDR chunk).
foreach(size IN ITEMS 16 32 48 64 128 256)
    set(icon ${root}/share/icons/hicolor/${size}x${size}/apps/fenwyx.png)
    if(NOT EXISTS ${icon})
        message(FATAL_ERROR "no icon ${icon}")
    endif()
    file(READ ${icon} signature LIMIT 8 HEX)
    file(READ ${icon} dimensions OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING ${expected} 2 -1 digits)
    string(LENGTH ${digits} length)
    math(EXPR pad "8 - ${length}")
    string(REPEAT 0 ${pad} zeros)
    set(side ${zeros}${digits})
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${side}${side}")
        message(FATAL_ERROR "${icon} is not a ${size}x${size} PNG (header ${signature}, size ${dimensions})")
    endif()
endforeach()

# The menu entry carries the keys the desktop needs, with these exact values.
set(desktop ${root}/share/applications/org.example.fenwyx.desktop)
if(NOT EXISTS ${desktop})
    message(FATAL_ERROR "no menu entry ${desktop}")
endif()
# Read whole: a CMake list would split the Categories value at its semicolons.
file(READ ${desktop} entry)
string(FIND "${entry}" "[Desktop Entry]\n" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "the menu entry does not begin with [Desktop Entry]")
endif()
foreach(pair IN ITEMS "Type=Application" "Name=Fenwyx" "Name[zh_CN]=Fenwyx 家庭记账"
        "Comment[zh_CN]=记录家庭或小企业的日常收支" "Categories=Office\;Finance\;" "Exec=fenwyx"
        "Icon=fenwyx")
    string(REPLACE "\\;" ";" line "${pair}")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the menu entry lacks the line ${line}")
    endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop} RESULT_VARIABLE result
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate refuses the menu entry:\n${output}")
    endif()
endif()

# The metainfo names this program and the installed menu entry as what launches it.
set(metainfo ${root}/share/metainfo/org.example.fenwyx.metainfo.xml)
if(NOT EXISTS ${metainfo})
    message(FATAL_ERROR "no AppStream metainfo ${metainfo}")
endif()
file(READ ${metainfo} xml)
foreach(element IN ITEMS "<id>org.example.fenwyx</id>" "<name>Fenwyx</name>" "<summary>" "<description>"
        "<project_license>" "<launchable type=\"desktop-id\">org.example.fenwyx.desktop</launchable>")
    string(FIND "${xml}" "${element}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the metainfo lacks ${element}")
    endif()
endforeach()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo} RESULT_VARIABLE result
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "appstreamcli refuses the metainfo:\n${output}")
    endif()
endif()
