# The page of the web build: wavegate.js / .wasm / .data and index.html at the top of the build
# folder, which any static server serves as it is.
#   index.html, wavegate-page.js   from web/ (the canvas, the window.wavegate object, saves, audio unlock)
#   wavegate.data                  content/ (preloaded at /content) and the interface font, LZ4-compressed
#   recast-navigation/             the navigation module's browser build, from the cache's node_modules
# Needs: cmake/Web.cmake included before, and the wavegate target.

set(wg_web_out ${CMAKE_BINARY_DIR})
set_target_properties(wavegate PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${wg_web_out} SUFFIX ".js")

set(wg_web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${wg_web_font})
  message(FATAL_ERROR "${wg_web_font} is missing: run scripts/install-deps.sh (fonts-dejavu-core)")
endif()

set(wg_web_functions _main _wavegate_console _wavegate_running _wavegate_frames _wavegate_frame_ms _wavegate_first_frame_ms
                     _wavegate_flush_prefs)
list(JOIN wg_web_functions "," wg_web_functions_list)
target_link_options(wavegate PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sLZ4=1
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The interface font, where the game looks for it on a Debian machine.
  "SHELL:--preload-file ${wg_web_font}@${wg_web_font}"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/wavegate-library.js"
  "-sEXPORTED_FUNCTIONS=[${wg_web_functions_list}]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString,FS,IDBFS,addRunDependency,removeRunDependency]"
  -sENVIRONMENT=web)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  target_link_options(wavegate PRIVATE -O3)
else()
  # Debugging a page: function names in stack traces and the runtime's own checks.
  target_link_options(wavegate PRIVATE --profiling-funcs -sASSERTIONS=1)
endif()

# The package is made at link time: a change in content/ links again.
file(GLOB_RECURSE wg_web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET wavegate APPEND PROPERTY LINK_DEPENDS ${wg_web_content} ${wg_web_font}
                                                          ${CMAKE_SOURCE_DIR}/web/wavegate-library.js)

set(wg_page_files ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/wavegate-page.js)
set(wg_recast_dist ${WAVEGATE_WEB_CACHE}/node_modules/@recast-navigation/wasm/dist)
set(wg_recast_files ${wg_recast_dist}/recast-navigation.wasm.js ${wg_recast_dist}/recast-navigation.wasm.wasm)
foreach(f ${wg_recast_files})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: run scripts/install-web-deps.sh first")
  endif()
endforeach()
set(wg_page_outputs ${wg_web_out}/index.html ${wg_web_out}/wavegate-page.js
                    ${wg_web_out}/recast-navigation/recast-navigation.wasm.js
                    ${wg_web_out}/recast-navigation/recast-navigation.wasm.wasm)
add_custom_command(
  OUTPUT ${wg_page_outputs}
  COMMAND ${CMAKE_COMMAND} -E copy ${wg_page_files} ${wg_web_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${wg_web_out}/recast-navigation
  COMMAND ${CMAKE_COMMAND} -E copy ${wg_recast_files} ${wg_web_out}/recast-navigation
  DEPENDS ${wg_page_files} ${wg_recast_files}
  COMMENT "Copying the page and the navigation module")
add_custom_target(wavegate_page ALL DEPENDS ${wg_page_outputs})
add_dependencies(wavegate wavegate_page)
