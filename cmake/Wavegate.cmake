# Helpers shared by every folder of the build.

# wg_engine_module(name DEPS a b ... LIBS x y ...)
# Builds engine/<name>/*.cpp into the static library wg_<name>.
function(wg_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    # A module folder still being filled in: keep the build whole with an empty library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/wg_${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(wg_${name} STATIC ${sources})
  target_include_directories(wg_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set(dep_targets)
  foreach(dep ${ARG_DEPS})
    target_link_libraries(wg_${name} PUBLIC wg_${dep})
    list(APPEND dep_targets wg_${dep})
  endforeach()
  set_property(GLOBAL PROPERTY WG_DEPS_wg_${name} ${dep_targets})
  if(ARG_LIBS)
    target_link_libraries(wg_${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# Components register themselves from static initialisers, which the linker would drop from a
# static library nobody references by symbol. Executables therefore take every one of our
# libraries they use (with its dependencies) whole; the normal link that follows pulls nothing twice.
function(wg_collect_deps out)
  set(result ${${out}})
  foreach(lib ${ARGN})
    if(NOT lib IN_LIST result)
      list(APPEND result ${lib})
      get_property(deps GLOBAL PROPERTY WG_DEPS_${lib})
      if(deps)
        wg_collect_deps(result ${deps})
      endif()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(wg_link_whole target)
  set(all)
  wg_collect_deps(all ${ARGN})
  target_link_libraries(${target} PRIVATE ${all})
  set(files)
  foreach(lib ${all})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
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
