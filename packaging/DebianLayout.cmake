# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged package: Debian puts a game's executable in
# /usr/games, which every Debian PATH includes, while `make install` keeps the bin/ a user expects.
# The game finds its content from either folder (<prefix>/share/wavegate beside it).
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/wavegate")
  message(FATAL_ERROR "DebianLayout: no ${usr}/bin/wavegate to move")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/wavegate" "${usr}/games/wavegate")
file(REMOVE_RECURSE "${usr}/bin")
