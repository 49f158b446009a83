# Code shared by the window programs (built with them).
if(TARGET qm_desktop)
  add_executable(desktop_tests
    ${CMAKE_CURRENT_LIST_DIR}/editing_software_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ultraedit_tools_test.cpp
  )
  target_link_libraries(desktop_tests PRIVATE qm_desktop GTest::gtest GTest::gtest_main)
  target_include_directories(desktop_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
