# One test executable per unit, registered with ctest.
#
#   cartkit_add_test(NAME GTEST|QTEST [WIDGETS] [TIMEOUT s] SOURCES ... [LIBS ...])
#
# GTEST: Qt-free code, on GoogleTest (also built for Windows).
# QTEST: Qt code, on QtTest. WIDGETS runs it on the offscreen platform so that
# it needs no display.

# An installed GoogleTest first; Debian's source tree (the 'googletest'
# package) where none is installed for the target, as in the Windows cross build.
find_package(GTest QUIET)
if(TARGET GTest::gtest_main)
  set(CARTKIT_GTEST_MAIN GTest::gtest_main)
elseif(EXISTS /usr/src/googletest/CMakeLists.txt)
  if(NOT TARGET gtest_main)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  set(CARTKIT_GTEST_MAIN gtest_main)
else()
  message(FATAL_ERROR "GoogleTest not found: install 'libgtest-dev' or its sources, 'googletest' "
                      "(scripts/install-deps.sh does), or configure with -DBUILD_TESTING=OFF")
endif()

function(cartkit_add_test name)
  cmake_parse_arguments(T "GTEST;QTEST;WIDGETS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  if(T_GTEST)
    target_link_libraries(${name} PRIVATE ${CARTKIT_GTEST_MAIN})
  elseif(T_QTEST)
    target_link_libraries(${name} PRIVATE cartkit::QtTest)
  else()
    message(FATAL_ERROR "cartkit_add_test(${name}): say GTEST or QTEST")
  endif()
  if(CMAKE_CROSSCOMPILING AND WIN32)
    target_link_options(${name} PRIVATE -static)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  # The window remembers folders, the jobs keep saves and the window its
  # session log in the per-user folders: each test gets its own, never the user's.
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data
               XDG_STATE_HOME=${home}/state)
  # Windows has no variable that moves them: there they are one for all the
  # tests (Qt's test mode too puts them in one place), so Qt's tests, the only
  # ones that reach them, take turns instead of removing each other's files.
  if(WIN32 AND T_QTEST)
    set_property(TEST ${name} PROPERTY RESOURCE_LOCK user-folders)
  endif()
  if(T_WIDGETS)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
endfunction()
