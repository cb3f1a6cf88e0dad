# The desktop program: the GTK + WebKitGTK shell, the page built by npm and embedded as a Brotli asset
# table, the host configuration from config/, and the executable `paceloom` in the build directory.

option(PACELOOM_E2E "Let WebKitWebDriver drive the program (real-window test builds only)" OFF)
# The maker's addresses and the release channel are set once in the top-level CMakeLists.txt.

pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(SOUP REQUIRED IMPORTED_TARGET libsoup-3.0)
pkg_check_modules(PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
find_program(NPM npm REQUIRED)

set(SHELL_GENERATED ${CMAKE_BINARY_DIR}/generated/shell)
file(MAKE_DIRECTORY ${SHELL_GENERATED})

# ---- the page: `npm run build` whenever a source of ui/ changes, into this build directory so that
# builds in different directories never write over each other's output ----
set(UI_DIR ${CMAKE_SOURCE_DIR}/ui)
set(UI_DIST ${CMAKE_BINARY_DIR}/ui-dist)
set(UI_STAMP ${CMAKE_BINARY_DIR}/ui-dist.stamp)
file(GLOB_RECURSE UI_SOURCES CONFIGURE_DEPENDS
    ${UI_DIR}/engine/* ${UI_DIR}/platform/* ${UI_DIR}/shell/* ${UI_DIR}/views/* ${UI_DIR}/charts/* ${UI_DIR}/methods/*
    ${UI_DIR}/assets/*
    ${UI_DIR}/public/*)
file(GLOB UI_TOP_FILES CONFIGURE_DEPENDS ${UI_DIR}/*.html ${UI_DIR}/*.ts ${UI_DIR}/*.tsx ${UI_DIR}/*.json)
# The build constants reach vite.config.ts as environment variables; this file changes only when one of
# them does, and so rebuilds the page.
set(UI_BUILD_ENV_FILE ${SHELL_GENERATED}/page_build_env.txt)
list(JOIN PACELOOM_PAGE_BUILD_ENV "\n" _paceloom_page_build_env_text)
file(GENERATE OUTPUT ${UI_BUILD_ENV_FILE} CONTENT "${_paceloom_page_build_env_text}\n")
add_custom_command(
    OUTPUT ${UI_STAMP}
    COMMAND ${CMAKE_COMMAND} -E env ${PACELOOM_PAGE_BUILD_ENV}
            ${NPM} run build --silent -- --outDir ${UI_DIST} --emptyOutDir --logLevel warn
    COMMAND ${CMAKE_COMMAND} -E touch ${UI_STAMP}
    WORKING_DIRECTORY ${UI_DIR}
    DEPENDS ${UI_SOURCES} ${UI_TOP_FILES} ${PACELOOM_BUILD_CONSTANTS_FILE} ${UI_BUILD_ENV_FILE}
    COMMENT "Building the page"
    VERBATIM)

# ---- the generator and the sources it writes ----
add_executable(paceloom_embed tools/assets/embed.cpp)
target_link_libraries(paceloom_embed PRIVATE PkgConfig::BROTLIENC PkgConfig::PIXBUF)

# Real-window builds also serve the page benchmark's empty document, the floor of the start-up first paint:
# a page of the program's own origin that loads nothing.
set(UI_E2E_DOCUMENT ${CMAKE_SOURCE_DIR}/bench/page/empty.html)
if(PACELOOM_E2E)
  set(UI_E2E_COPY COMMAND ${CMAKE_COMMAND} -E copy ${UI_E2E_DOCUMENT} ${UI_DIST}/bench-empty.html)
  set(UI_E2E_DEPENDS ${UI_E2E_DOCUMENT})
endif()
add_custom_command(
    OUTPUT ${SHELL_GENERATED}/embedded_assets.cpp
    ${UI_E2E_COPY}
    COMMAND paceloom_embed assets ${UI_DIST} ${SHELL_GENERATED}/embedded_assets.cpp
    DEPENDS paceloom_embed ${UI_STAMP} ${UI_E2E_DEPENDS}
    COMMENT "Embedding the page"
    VERBATIM)

set(PACELOOM_UPDATE_ENDPOINTS_JSON "")
foreach(host IN LISTS PACELOOM_RELEASE_HOSTS)
  if(PACELOOM_UPDATE_ENDPOINTS_JSON)
    string(APPEND PACELOOM_UPDATE_ENDPOINTS_JSON ", ")
  endif()
  string(APPEND PACELOOM_UPDATE_ENDPOINTS_JSON
         "\"${host}/releases/latest.json?v={{current_version}}&os={{target}}&arch={{arch}}\"")
endforeach()
configure_file(config/host.json.in ${SHELL_GENERATED}/host.json @ONLY)
configure_file(config/permissions/main.json.in ${SHELL_GENERATED}/permissions.json @ONLY)
add_custom_command(
    OUTPUT ${SHELL_GENERATED}/embedded_config.cpp
    COMMAND paceloom_embed config ${SHELL_GENERATED}/host.json ${SHELL_GENERATED}/permissions.json
            ${CMAKE_SOURCE_DIR}/config/icons/32x32.png ${SHELL_GENERATED}/embedded_config.cpp
    DEPENDS paceloom_embed ${SHELL_GENERATED}/host.json ${SHELL_GENERATED}/permissions.json
            ${CMAKE_SOURCE_DIR}/config/icons/32x32.png
    COMMENT "Embedding the host configuration"
    VERBATIM)

add_library(paceloom_embedded STATIC ${SHELL_GENERATED}/embedded_assets.cpp ${SHELL_GENERATED}/embedded_config.cpp)
target_include_directories(paceloom_embedded PRIVATE src)

# ---- the shell ----
file(GLOB SHELL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/*.cpp)
add_library(paceloom_shell STATIC ${SHELL_SOURCES})
target_link_libraries(paceloom_shell PUBLIC paceloom_core
    PkgConfig::GTK3 PkgConfig::WEBKIT PkgConfig::SOUP PkgConfig::BROTLIDEC PkgConfig::DBUS)
if(PACELOOM_E2E)
  target_compile_definitions(paceloom_shell PRIVATE PACELOOM_E2E=1)
  # Real-window builds let the core's Garmin commands reach a stand-in server (lib/garmin_commands.cpp).
  target_compile_definitions(paceloom_core PRIVATE PACELOOM_E2E=1)
endif()

add_executable(paceloom src/main.cpp src/lib/run.cpp)
target_link_libraries(paceloom PRIVATE paceloom_shell paceloom_embedded)

# The shell's suite checks the real embedded table; tests.cmake makes its target after this file runs.
function(_paceloom_link_embedded_into_shell_tests)
  if(TARGET test_shell)
    target_link_libraries(test_shell PRIVATE paceloom_embedded)
  endif()
endfunction()
cmake_language(DEFER CALL _paceloom_link_embedded_into_shell_tests)
