# The third-party libraries for the browser build. Emscripten's sysroot has its own C and C++
# headers, so /usr/include must never be on the include path there: each header-only library
# gets an interface target (under the name find_package gives it on the desktop) over a folder
# that holds only that library's headers, linked from where Debian installs them.

set(TALKISLE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${TALKISLE_WEB_INCLUDE})

# name: the folder the sources include from (<glm/...>), target: the desktop's target name.
function(talkisle_header_library target folder)
  set(source /usr/include/${folder})
  if(NOT IS_DIRECTORY ${source})
    message(FATAL_ERROR "${source} is missing: run scripts/install-deps.sh")
  endif()
  set(own ${CMAKE_BINARY_DIR}/third_party/${folder}-include)
  file(MAKE_DIRECTORY ${own})
  file(CREATE_LINK ${source} ${own}/${folder} SYMBOLIC)
  string(MAKE_C_IDENTIFIER ${target} id)
  add_library(${id} INTERFACE)
  target_include_directories(${id} SYSTEM INTERFACE ${own})
  add_library(${target} ALIAS ${id})
endfunction()

talkisle_header_library(glm::glm glm)
talkisle_header_library(nlohmann_json::nlohmann_json nlohmann)
talkisle_header_library(fmt::fmt fmt)
target_compile_definitions(fmt__fmt INTERFACE FMT_HEADER_ONLY)
talkisle_header_library(spdlog::spdlog spdlog)
target_link_libraries(spdlog__spdlog INTERFACE fmt::fmt)
talkisle_header_library(CLI11::CLI11 CLI)

# stb's headers sit in their own folder and are included by file name.
add_library(talkisle_stb INTERFACE)
target_include_directories(talkisle_stb SYSTEM INTERFACE /usr/include/stb)
add_library(PkgConfig::STB ALIAS talkisle_stb)

# What libc++ 13 lacks: <coroutine> and floating-point to_chars/from_chars.
add_library(talkisle_web_compat INTERFACE)
target_include_directories(talkisle_web_compat SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

# No threads (they would need cross-origin isolation, which ad frames cannot live with);
# exceptions as wasm's own, which are smaller than the JavaScript ones.
add_library(Threads::Threads INTERFACE IMPORTED)
set(CMAKE_DL_LIBS "")
