# Where the game goes on a Linux machine (`make install`, PREFIX settable) and the Debian package
# built from the same rules (`make package`):
#   bin/wavegate                                   the executable
#   share/wavegate/                                the content folder (build.json, scenes, ...)
#   share/applications/org.wavegate.Wavegate.desktop, share/metainfo/org.wavegate.Wavegate.metainfo.xml
#   share/icons/hicolor/{scalable,NxN}/apps/wavegate.{svg,png}
#   share/man/man6/wavegate.6.gz, share/doc/wavegate/{copyright,changelog.gz}
# The installed game finds share/wavegate beside its bin/ (ContentLoader::findRoot).
# Needs: cmake/Version.cmake included before, and the wavegate target.

include(GNUInstallDirs)

set(WAVEGATE_MAINTAINER "Wavegate developers <dev@wavegate.invalid>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
set(wg_app_id org.wavegate.Wavegate)
set(wg_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(wg_packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(wg_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/wavegate)
set(WAVEGATE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---------------------------------------------------------------- generated files
# The PNG icons are rendered from the SVG on every build that changes it, so the two never differ.
find_program(WG_RSVG_CONVERT rsvg-convert)
find_program(WG_GZIP gzip REQUIRED)
set(wg_generated)
if(WG_RSVG_CONVERT)
  foreach(size ${WAVEGATE_ICON_SIZES})
    set(dir ${wg_packaging_out}/icons/${size}x${size})
    add_custom_command(
      OUTPUT ${dir}/wavegate.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${WG_RSVG_CONVERT} --width=${size} --height=${size} --output=${dir}/wavegate.png
              ${wg_packaging}/wavegate.svg
      DEPENDS ${wg_packaging}/wavegate.svg
      COMMENT "Rendering the ${size} px icon" VERBATIM)
    list(APPEND wg_generated ${dir}/wavegate.png)
    install(FILES ${dir}/wavegate.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (scripts/install-deps.sh installs librsvg2-bin): "
                  "only the SVG icon will be installed")
endif()

# The changelog names the version and commit of this build, dated by the commit, so that two builds
# of one commit give the same package.
set(WAVEGATE_CHANGELOG_COMMIT "${WAVEGATE_COMMIT}")
if(NOT WAVEGATE_CHANGELOG_COMMIT)
  set(WAVEGATE_CHANGELOG_COMMIT "(unknown)")
endif()
set(WAVEGATE_CHANGELOG_DATE "")
if(WAVEGATE_COMMIT)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} log -1 --format=%cD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE WAVEGATE_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT WAVEGATE_CHANGELOG_DATE)
  string(TIMESTAMP WAVEGATE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${wg_packaging}/changelog.in ${wg_packaging_out}/changelog @ONLY)

# Debian wants man pages and changelogs compressed, without a timestamp in the gzip header (-n).
foreach(pair "${wg_packaging}/wavegate.6|wavegate.6.gz" "${wg_packaging_out}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(
    OUTPUT ${wg_packaging_out}/${name}
    COMMAND sh -c "${WG_GZIP} -9n -c \"$0\" > \"$1\"" ${source} ${wg_packaging_out}/${name}
    DEPENDS ${source} VERBATIM)
  list(APPEND wg_generated ${wg_packaging_out}/${name})
endforeach()

add_custom_target(wavegate_packaging ALL DEPENDS ${wg_generated})

# ---------------------------------------------------------------- install rules
# Full RELRO for the one binary that is shipped.
target_link_options(wavegate PRIVATE "LINKER:-z,relro,-z,now")

install(TARGETS wavegate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wavegate)
install(FILES ${wg_packaging}/${wg_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${wg_packaging}/${wg_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${wg_packaging}/wavegate.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${wg_packaging_out}/wavegate.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${wg_packaging}/copyright ${wg_packaging_out}/changelog.gz DESTINATION ${wg_doc_dir})

# ---------------------------------------------------------------- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wavegate)
set(CPACK_PACKAGE_VERSION ${WAVEGATE_VERSION})
set(CPACK_PACKAGE_VENDOR "the Wavegate developers")
set(CPACK_PACKAGE_CONTACT "${WAVEGATE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action and tower-defence game: defend the portal")
set(CPACK_PACKAGE_DESCRIPTION
    "A hero defends a portal against three waves of enemies per level, fighting with\n"
    "a pickaxe and the weapons found in chests, buying and placing traps on the\n"
    "enemies' paths, mining and crafting, and levelling up between levels.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries the binary links come from dpkg-shlibdeps; what it opens at run time does not
# show there: the font, GL (loaded by libepoxy and SDL), EGL for offscreen runs, the link opener.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl1, xdg-utils")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PRE_BUILD_SCRIPTS ${wg_packaging}/DebianLayout.cmake)
include(CPack)

# ---------------------------------------------------------------- checks
# Installs into a temporary prefix and plays the installed game from another folder.
add_test(NAME install_prefix_run
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_and_run.sh ${CMAKE_BINARY_DIR} ${WAVEGATE_VERSION}
                 ${CMAKE_SOURCE_DIR})
set_tests_properties(install_prefix_run PROPERTIES TIMEOUT 120)
if(WG_SANITIZER_PRELOAD)
  set_property(TEST install_prefix_run PROPERTY ENVIRONMENT "WG_GAME_PRELOAD=${WG_SANITIZER_PRELOAD}")
endif()
# The desktop entry and the metainfo against their validators; skipped where a validator is missing.
add_test(NAME install_desktop_metadata
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/validate_metadata.sh ${wg_packaging} ${wg_app_id})
set_tests_properties(install_desktop_metadata PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
