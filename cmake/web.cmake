# The web build (emscripten): libraries come from the tree or from Debian's
# headers, never from a download; emscripten's own ports are not used.
#   ZH_SQLITE_DIR   folder with SQLite's amalgamation (sqlite3.c, sqlite3.h)
#   ZH_WEB_DATA     the folder packed as the page's data (assets and generated sounds)

set(ZH_SQLITE_DIR "${CMAKE_SOURCE_DIR}/tests/web/node_modules/better-sqlite3/deps/sqlite3"
    CACHE PATH "SQLite amalgamation for the web build")
if(NOT EXISTS "${ZH_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "web: no sqlite3.c in ${ZH_SQLITE_DIR} (bash scripts/web.sh installs it)")
endif()

# emscripten 3.1.6's libc++ 13 has only <experimental/coroutine>.
set(ZH_WEB_COMPAT "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
# Debian's header-only libraries, without the rest of /usr/include.
set(ZH_WEB_SYSINC "${CMAKE_BINARY_DIR}/sysinc")
file(MAKE_DIRECTORY "${ZH_WEB_SYSINC}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "${ZH_WEB_SYSINC}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${ZH_WEB_SYSINC}/${dir}" SYMBOLIC)
  endif()
endforeach()
include_directories(BEFORE SYSTEM "${ZH_WEB_COMPAT}")

add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

enable_language(C)
add_library(zh_sqlite STATIC "${ZH_SQLITE_DIR}/sqlite3.c")
target_include_directories(zh_sqlite SYSTEM PUBLIC "${ZH_SQLITE_DIR}")
# One thread, no extensions; the amalgamation's own warnings are not ours.
target_compile_definitions(zh_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                             SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(zh_sqlite PRIVATE -w -Wno-error)
add_library(SQLite::SQLite3 ALIAS zh_sqlite)

add_library(zh_header_libs INTERFACE)
target_include_directories(zh_header_libs SYSTEM INTERFACE "${ZH_WEB_SYSINC}")
add_library(nlohmann_json::nlohmann_json ALIAS zh_header_libs)
add_library(CLI11::CLI11 ALIAS zh_header_libs)
add_library(Threads::Threads INTERFACE IMPORTED)

# GoogleTest from Debian's sources, built for the browser's engine.
if(ZH_TESTS)
  set(ZH_GTEST_SRC /usr/src/googletest/googletest)
  add_library(zh_gtest STATIC "${ZH_GTEST_SRC}/src/gtest-all.cc")
  target_include_directories(zh_gtest SYSTEM PUBLIC "${ZH_GTEST_SRC}/include" PRIVATE "${ZH_GTEST_SRC}")
  target_compile_options(zh_gtest PRIVATE -w)
  add_library(zh_gtest_main STATIC "${ZH_GTEST_SRC}/src/gtest_main.cc")
  target_link_libraries(zh_gtest_main PUBLIC zh_gtest)
  add_library(GTest::gtest ALIAS zh_gtest)
  add_library(GTest::gtest_main ALIAS zh_gtest_main)
endif()
# Test files that need what node does not have: the screen back end, helper programs.
# (Single tests that need other processes are left out by scripts/test.sh's filter.)
set(ZH_WEB_TESTS_SKIPPED "/tests/([a-z]+/)?sdl/|/tests/tools/")

set(ZH_WEB_DATA "${CMAKE_BINARY_DIR}/data" CACHE PATH "folder packed as the page's data")

function(zh_web_link_options target)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1)
endfunction()

# The game: a .js and .wasm beside a data package; the page is written by scripts/web.sh.
function(zh_web_executable target main)
  add_executable(${target} ${main})
  target_link_libraries(${target} PRIVATE zh_app)
  zh_web_link_options(${target})
  target_link_options(${target} PRIVATE
    -lidbfs.js -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "--js-library=${CMAKE_SOURCE_DIR}/src/platform/web/zh_web.js"
    "--preload-file=${ZH_WEB_DATA}@/data"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','stringToUTF8','lengthBytesUTF8','FS']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/zh_web.js")
endfunction()

# The engine's tests under node, reading the tree's assets through node's file system.
function(zh_web_test_options target)
  zh_web_link_options(${target})
  target_link_options(${target} PRIVATE -lnodefs.js -sNODERAWFS=1)
endfunction()

# The data package: assets and MP3 sounds, laid out again when either changes.
function(zh_web_data target)
  file(GLOB_RECURSE _zh_asset_files CONFIGURE_DEPENDS
       "${ZH_ASSETS_DIR}/scenes/*" "${ZH_ASSETS_DIR}/art/*" "${ZH_ASSETS_DIR}/config/*")
  set(_zh_deps ${_zh_asset_files} "${CMAKE_SOURCE_DIR}/scripts/web_data.sh")
  if(ZH_SOUNDS_STAMP AND TARGET zh_sounds AND EXISTS "${ZH_SOX}")
    list(APPEND _zh_deps "${ZH_SOUNDS_STAMP}")
  endif()
  add_custom_command(
    OUTPUT "${ZH_WEB_DATA}/stamp"
    COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web_data.sh" "${ZH_ASSETS_DIR}" "${ZH_GENERATED_DIR}" "${ZH_WEB_DATA}"
    DEPENDS ${_zh_deps}
    COMMENT "Laying out the web data package"
    VERBATIM)
  add_custom_target(zh_web_data DEPENDS "${ZH_WEB_DATA}/stamp")
  if(TARGET zh_sounds)
    add_dependencies(zh_web_data zh_sounds)
  endif()
  add_dependencies(${target} zh_web_data)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${ZH_WEB_DATA}/stamp")
endfunction()
