# The installer addinsetup (built with the window programs).
if(TARGET qm_setup)
  add_executable(setup_tests
    ${CMAKE_CURRENT_LIST_DIR}/installer_test.cpp
  )
  target_link_libraries(setup_tests PRIVATE qm_setup GTest::gtest GTest::gtest_main)
  target_include_directories(setup_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  string(REGEX REPLACE "^/+" "" QM_TEST_PROGRAM_FOLDER "${CMAKE_INSTALL_FULL_BINDIR}")
  target_compile_definitions(setup_tests PRIVATE ${QM_NET_TEST_DEFINITIONS}
    QM_PACKAGE_DIR="${CMAKE_BINARY_DIR}/setup" QM_PROGRAM_FOLDER="${QM_TEST_PROGRAM_FOLDER}")
  add_dependencies(setup_tests dw_packages)
  gtest_discover_tests(setup_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()

if(TARGET qm_setup_window)
  add_executable(setup_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/installer_window_test.cpp
  )
  target_link_libraries(setup_window_tests PRIVATE qm_setup_window Qt6::Test GTest::gtest)
  target_include_directories(setup_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(setup_window_tests PRIVATE ${QM_NET_TEST_DEFINITIONS}
    QM_PNG_DIR="${CMAKE_BINARY_DIR}/screenshots/setup")
  gtest_discover_tests(setup_window_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()

# The installed programs on a private X display (Xvfb, xdotool): install, a button through
# cartlink and qmeditor, removal; the wait while an UltraEdit window is open.
if(TARGET addinsetup AND TARGET cartlink AND TARGET qmeditor)
  add_executable(setup_road_tests ${CMAKE_CURRENT_LIST_DIR}/installer_road_test.cpp)
  target_link_libraries(setup_road_tests PRIVATE qm_platform GTest::gtest GTest::gtest_main)
  target_include_directories(setup_road_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(setup_road_tests PRIVATE QM_STAGE_DIR="${QM_STAGE}"
    QM_PNG_DIR="${CMAKE_BINARY_DIR}/screenshots/setup")
  gtest_discover_tests(setup_road_tests DISCOVERY_TIMEOUT 60
    PROPERTIES FIXTURES_REQUIRED stage TIMEOUT 90)
endif()
