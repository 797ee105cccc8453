# The browser build's outputs: build-web/talkisle.js, talkisle.wasm and talkisle.data (the asset
# folder and the fonts, packed so the game finds them where it looks on the desktop), and the
# unit suites built to run under node. Included from CMakeLists.txt after the game's targets.

# emcc needs node's acorn to link at -O1 and above.
set(TALKISLE_WEB_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(TALKISLE_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(TALKISLE_WEB_FONTS ${TALKISLE_FONT_DIR}/DejaVuSans.ttf ${TALKISLE_FONT_DIR}/DejaVuSans-Bold.ttf)

# Options every wasm program of ours links with.
add_library(talkisle_web_link INTERFACE)
target_link_options(talkisle_web_link INTERFACE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sINITIAL_MEMORY=64MB -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/page_library.js")
set_property(TARGET talkisle_web_link APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/web/page_library.js)

set_target_properties(talkisle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js"
  CXX_LINKER_LAUNCHER "${TALKISLE_WEB_LINKER_LAUNCHER}")
target_link_libraries(talkisle PRIVATE talkisle_web_link)
set(TALKISLE_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${TALKISLE_WEB_FONTS})
  list(APPEND TALKISLE_PRELOAD "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(talkisle PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createTalkIsle
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/talkisle_pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/app/web/page_state_library.js"
  ${TALKISLE_PRELOAD})
file(GLOB_RECURSE TALKISLE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET talkisle APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/web/talkisle_pre.js
  ${CMAKE_SOURCE_DIR}/src/app/web/page_state_library.js ${TALKISLE_WEB_FONTS} ${TALKISLE_ASSET_FILES})
