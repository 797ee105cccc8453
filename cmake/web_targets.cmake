# The browser build's outputs: build-web/talkisle.js, talkisle.wasm and talkisle.data (the asset
# folder and the fonts, packed so the game finds them where it looks on the desktop), and the
# unit suites built to run under node. Included from CMakeLists.txt after the game's targets.

# emcc needs node's acorn to link at -O1 and above.
set(TALKISLE_WEB_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The fonts, subset to the characters the game's files use (and a fallback for what the tables
# may gain), are packed where the game looks for them on the desktop.
set(TALKISLE_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(TALKISLE_FONT_NAMES DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(TALKISLE_SUBSET_DIR ${CMAKE_BINARY_DIR}/fonts)
set(TALKISLE_FULL_FONTS "")
set(TALKISLE_WEB_FONTS "")
foreach(name ${TALKISLE_FONT_NAMES})
  list(APPEND TALKISLE_FULL_FONTS ${TALKISLE_FONT_DIR}/${name})
  list(APPEND TALKISLE_WEB_FONTS ${TALKISLE_SUBSET_DIR}/${name})
endforeach()
file(GLOB_RECURSE TALKISLE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${TALKISLE_WEB_FONTS}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${TALKISLE_SUBSET_DIR}
    ${CMAKE_SOURCE_DIR}/assets ${TALKISLE_FULL_FONTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${TALKISLE_FULL_FONTS} ${TALKISLE_ASSET_FILES}
  COMMENT "Subsetting the fonts for the browser")
add_custom_target(talkisle_web_fonts DEPENDS ${TALKISLE_WEB_FONTS})

# Options every wasm program of ours links with.
add_library(talkisle_web_link INTERFACE)
target_link_options(talkisle_web_link INTERFACE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sINITIAL_MEMORY=64MB -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/page_library.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/audio_library.js")
set_property(TARGET talkisle_web_link APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/web/page_library.js
  ${CMAKE_SOURCE_DIR}/src/platform/web/audio_library.js)

# The game's side of its page, for every program with the game's own parts.
target_link_options(talkisle_app INTERFACE
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/app/web/page_state_library.js")

set_target_properties(talkisle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js"
  CXX_LINKER_LAUNCHER "${TALKISLE_WEB_LINKER_LAUNCHER}")
target_link_libraries(talkisle PRIVATE talkisle_web_link)
set(TALKISLE_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(name ${TALKISLE_FONT_NAMES})
  list(APPEND TALKISLE_PRELOAD
    "SHELL:--preload-file ${TALKISLE_SUBSET_DIR}/${name}@${TALKISLE_FONT_DIR}/${name}")
endforeach()
add_dependencies(talkisle talkisle_web_fonts)
target_link_options(talkisle PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createTalkIsle
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/talkisle_pre.js"
  ${TALKISLE_PRELOAD})
set_property(TARGET talkisle APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/web/talkisle_pre.js
  ${CMAKE_SOURCE_DIR}/src/app/web/page_state_library.js ${TALKISLE_WEB_FONTS} ${TALKISLE_ASSET_FILES})

# --- The unit suites under node (make test-web-units) ------------------------------------------
# One suite per module folder under tests/ whose tests need nothing the browser build lacks:
# no GL display (render), no second process (faults, the tools run as programs). They read the
# source tree's files straight from the machine (NODERAWFS) and are built only on request. They
# may run side by side (`ctest -j`): each suite's settings live in a folder of its own
# (test_support/engine_fixture.h), not one named by the pid, which is the same in every wasm
# process.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(gtest_target gtest gtest_main gmock gmock_main)
  # Thrown and caught the way the game's code throws and catches.
  target_compile_options(${gtest_target} PRIVATE -fwasm-exceptions)
endforeach()

set(TALKISLE_WEB_TEST_MODULES animation app audio camera character core data device input interview
  physics platform services shell ui world)
# Whole files that start a program of the machine (the desktop's executable, a script).
set(TALKISLE_WEB_TEST_FILES_LEFT_OUT
  ${CMAKE_SOURCE_DIR}/tests/app/autoplay_run_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/data/dialogue_source_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/data/tools_binary_test.cpp)
# Single tests, with why: the browser build has no second process and no threads.
set(TALKISLE_WEB_TESTS_LEFT_OUT
  StoredSettingsTest.AFileThatCannotBeReadIsNeverReplaced      # forks
  StoredSettingsTest.TwoRunsSavingTheSameFileBothLandWhole     # forks two writers
  StoredSettingsTest.SurvivesWritersKilledAtRandomMoments      # forks writers and kills them
  Cases/StoredSettingsUnreadTest.PlaysFromDefaultsSaysSoOnceAndLeavesItAlone/Fifo  # no FIFOs
  AdServicesTest.PostedWorkRunsOnTheMainThreadInTheNextFrame   # posts from a thread of its own
  MobileAdsTest.InitialisationCallsBackOnAnotherThreadAndTheExecutorRunsOnMain
  BalanceTest.TheSmartPlayerTakesTheNiceLinesAndAsksAtTheFirstChance    # the tool's threads
  BalanceTest.NoPlayerWinsWhenEveryLineIsRude                           # the tool's threads
  BalanceTest.TheSameSeedPlaysTheSameInterviewsOnAnyNumberOfThreads     # the tool's threads
  GraphDataTest.SvgComesFromGraphviz)                                   # starts dot
list(JOIN TALKISLE_WEB_TESTS_LEFT_OUT ":" left_out)

enable_testing()
add_custom_target(web_unit_suites)
foreach(module ${TALKISLE_WEB_TEST_MODULES})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${module}/*.cpp)
  list(REMOVE_ITEM sources ${TALKISLE_WEB_TEST_FILES_LEFT_OUT})
  if(NOT sources)
    continue()
  endif()
  add_executable(web_test_${module} EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(web_test_${module} PRIVATE talkisle_app ${TALKISLE_GAME_LAYERS}
    ${TALKISLE_GAME_DISPLAY} talkisle_web_link GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(web_test_${module} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(web_test_${module} PRIVATE
    TALKISLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TALKISLE_BINARY="")
  # A quick link: the suites are run, not shipped.
  target_link_options(web_test_${module} PRIVATE -O0 -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sENVIRONMENT=node "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/cmake/web_test_pre.js")
  set_target_properties(web_test_${module} PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(web_unit_suites web_test_${module})
  add_test(NAME web_${module}
    COMMAND /usr/bin/node --no-experimental-fetch ${CMAKE_BINARY_DIR}/tests/web_test_${module}.js
      --gtest_filter=-${left_out}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web_${module} PROPERTIES
    ENVIRONMENT "TALKISLE_DATA=${CMAKE_SOURCE_DIR}/assets" TIMEOUT 600)
endforeach()
