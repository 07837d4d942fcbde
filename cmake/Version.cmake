# The game's version, from the repository at configure time:
#   on a tag "v1.2.0" (or "1.2.0")        -> 1.2.0
#   3 commits after that tag at 1a2b3c4d5  -> 1.2.0+3.g1a2b3c4d5
#   no tag yet                             -> <project version>+g1a2b3c4d5
#   no git, or not a clone                 -> <project version>
# Every form is a valid Debian version, so the package takes it as is.
#
# Sets WAVEGATE_VERSION and WAVEGATE_COMMIT (empty without git).

set(WAVEGATE_VERSION ${PROJECT_VERSION})
set(WAVEGATE_COMMIT "")

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} rev-parse --short=9 HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE wg_commit OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE wg_commit_rc ERROR_QUIET)
  if(wg_commit_rc EQUAL 0 AND wg_commit)
    set(WAVEGATE_COMMIT ${wg_commit})
    set(WAVEGATE_VERSION "${PROJECT_VERSION}+g${wg_commit}")
    execute_process(
      COMMAND ${GIT_EXECUTABLE} describe --tags --long --abbrev=9 --match "v[0-9]*" --match "[0-9]*"
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE wg_describe OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE wg_describe_rc ERROR_QUIET)
    # A tag that is not a version number (e.g. "demo") is ignored rather than put in the package.
    if(wg_describe_rc EQUAL 0 AND wg_describe MATCHES "^v?([0-9][0-9A-Za-z.~]*)-([0-9]+)-g([0-9a-f]+)$")
      if(CMAKE_MATCH_2 EQUAL 0)
        set(WAVEGATE_VERSION "${CMAKE_MATCH_1}")
      else()
        set(WAVEGATE_VERSION "${CMAKE_MATCH_1}+${CMAKE_MATCH_2}.g${CMAKE_MATCH_3}")
      endif()
    endif()
  endif()
  # Configure again when HEAD moves, so the version follows commits and checkouts.
  set(wg_git_dir ${CMAKE_SOURCE_DIR}/.git)
  if(IS_DIRECTORY ${wg_git_dir} AND EXISTS ${wg_git_dir}/HEAD)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${wg_git_dir}/HEAD)
    file(READ ${wg_git_dir}/HEAD wg_head)
    if(wg_head MATCHES "^ref: ([^\n]+)" AND EXISTS ${wg_git_dir}/${CMAKE_MATCH_1})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${wg_git_dir}/${CMAKE_MATCH_1})
    endif()
  endif()
endif()

message(STATUS "Wavegate version ${WAVEGATE_VERSION}")

# wg_build_info(target): gives `target` the header "wavegate/BuildInfo.h" with the version and the
# versions of the libraries it was built against that have no version call of their own (Recast/Detour
# ships none: the Debian package's version stands in for it).
function(wg_build_info target)
  set(WAVEGATE_RECAST_VERSION "unknown")
  find_program(WG_DPKG_QUERY dpkg-query)
  if(WG_DPKG_QUERY)
    execute_process(
      COMMAND ${WG_DPKG_QUERY} -W -f=\${Version} librecast-dev
      OUTPUT_VARIABLE recast OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE recast_rc ERROR_QUIET)
    # Without the epoch and the Debian revision: 1.5.1+git20210215.e75adf8-1+b1 -> 1.5.1+git20210215.e75adf8
    if(recast_rc EQUAL 0 AND recast MATCHES "^([0-9]+:)?(.+)-[^-]+$")
      set(WAVEGATE_RECAST_VERSION "${CMAKE_MATCH_2}")
    elseif(recast_rc EQUAL 0 AND recast)
      set(WAVEGATE_RECAST_VERSION "${recast}")
    endif()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/generated)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in ${dir}/wavegate/BuildInfo.h @ONLY)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
