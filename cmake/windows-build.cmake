# The Windows build (cross-compiled with cmake/mingw-w64-*.cmake): the viewer
# on the Win32 backend, its release archive, and the player's unit tests as
# Windows programs. The tools, benchmarks and Linux packaging are not part of
# it; the tools' shared option parser is, for tolka's command line.
add_subdirectory(apps/common)
add_subdirectory(apps/tolka)
add_subdirectory(packaging/windows)

if(NOT TOLKA_TESTS)
  return()
endif()
enable_testing()
# GoogleTest from the source that Debian's googletest package installs,
# compiled by the cross compiler.
set(TOLKA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source folder")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TOLKA_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
# The test programs are run under wine by scripts/test-windows, not listed
# at build time (which would need wine for every link).
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
add_subdirectory(tests/support)
set(TOLKA_WINDOWS_TEST_PROGRAMS core_tests loader_tests sequencer_tests effects_tests mixer_tests
                                stream_tests windows_system_tests)
foreach(dir core loader sequencer effects mixer stream windows)
  add_subdirectory(tests/${dir})
endforeach()
add_custom_target(windows_player_tests DEPENDS ${TOLKA_WINDOWS_TEST_PROGRAMS})
