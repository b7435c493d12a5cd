# cmake -DBUILD=dir -DWORK=dir -P CheckPackage.cmake
# Builds the Debian package into WORK and checks its control fields and contents.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND cpack -G DEB -B ${WORK} --config ${BUILD}/CPackConfig.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${WORK}/fenwyx_6.2_${arch}.deb)
if(NOT EXISTS ${deb})
    file(GLOB made ${WORK}/*.deb)
    message(FATAL_ERROR "expected ${deb}, cpack made: ${made}")
endif()

function(field name out)
    execute_process(COMMAND dpkg-deb -f ${deb} ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
field(Package package)
field(Version version)
field(Section section)
if(NOT package STREQUAL "fenwyx" OR NOT version STREQUAL "6.2" OR NOT section STREQUAL "misc")
    message(FATAL_ERROR "control says Package ${package}, Version ${version}, Section ${section}")
endif()
# What the executable links comes from the shared-library scan; what it loads by name is listed.
field(Depends depends)
foreach(dependency IN ITEMS "libqt6widgets6 (>=" "libqt6sql6 (>=" "libsqlite3-0 (>=" "libqt6sql6-sqlite"
        "qt6-qpa-plugins" "fonts-wqy-microhei | fonts-noto-cjk" "xdg-utils")
    string(FIND "${depends}" "${dependency}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "Depends lacks ${dependency}: ${depends}")
    endif()
endforeach()

# The package holds the install tree under /usr, and its executable runs on its own.
set(tree ${WORK}/tree)
execute_process(COMMAND dpkg-deb -x ${deb} ${tree} RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed: ${output}")
endif()
foreach(path IN ITEMS bin/fenwyx share/applications/org.example.fenwyx.desktop
        share/metainfo/org.example.fenwyx.metainfo.xml share/icons/hicolor/256x256/apps/fenwyx.png
        share/fenwyx/reports/temp.fr3 share/fenwyx/bg/lc1.jpg share/fenwyx/Wave/Normal.wav
        share/doc/fenwyx/guide/index.html)
    if(NOT EXISTS ${tree}/usr/${path})
        message(FATAL_ERROR "the package lacks /usr/${path}")
    endif()
endforeach()
execute_process(COMMAND ${tree}/usr/bin/fenwyx --version RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "Fenwyx v6.2\n")
    message(FATAL_ERROR "the packaged fenwyx --version answered ${result}: ${output}")
endif()
