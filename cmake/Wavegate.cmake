# Helpers shared by every folder of the build.

# wg_engine_module(name DEPS a b ... LIBS x y ...)
# Builds engine/<name>/*.cpp into the static library wg_<name>.
function(wg_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(wg_${name} STATIC ${sources})
  target_include_directories(wg_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  # Every link to one of our libraries is whole-archive (see wg_link_whole); CMake refuses to mix
  # the two ways for one library, so dependencies between modules use it too.
  foreach(dep ${ARG_DEPS})
    target_link_libraries(wg_${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,wg_${dep}>")
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(wg_${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# Components register themselves from static initialisers, which the linker would drop
# from a static library nobody references by symbol; whole-archive keeps them.
function(wg_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# wg_test_dir(name LINK libs...): every *.cpp in the current folder becomes one GoogleTest
# executable test_<name>, registered with CTest.
function(wg_test_dir name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  wg_link_whole(test_${name} ${ARG_LINK})
  target_link_libraries(test_${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;WAVEGATE_CONTENT=${CMAKE_SOURCE_DIR}/content")
endfunction()
