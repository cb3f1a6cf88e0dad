# One GoogleTest executable per folder of tests/native/, so a broken module never hides another's results.
# tests/native/support/ holds shared fixtures (fake servers, archive builders) linked into every suite.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/support/*.cpp)
add_library(test_support STATIC ${SUPPORT_SOURCES})
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests/native)
target_link_libraries(test_support PUBLIC paceloom_core GTest::gtest GTest::gmock)
# The fake HTTP servers use Debian's compiled cpp-httplib.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_support PUBLIC PkgConfig::HTTPLIB)

file(GLOB SUITE_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*)
foreach(dir ${SUITE_DIRS})
  get_filename_component(suite ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR suite STREQUAL "support" OR suite STREQUAL "fixtures")
    continue()
  endif()
  file(GLOB suite_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT suite_sources)
    continue()
  endif()
  add_executable(test_${suite} ${suite_sources})
  target_link_libraries(test_${suite} PRIVATE test_support GTest::gtest_main)
  if(TARGET paceloom_shell)
    target_link_libraries(test_${suite} PRIVATE paceloom_shell)
  endif()
  target_compile_definitions(test_${suite} PRIVATE
    PACELOOM_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/native/fixtures")
  gtest_discover_tests(test_${suite} DISCOVERY_TIMEOUT 60)
endforeach()
