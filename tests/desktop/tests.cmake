# Code shared by the window programs (built with them).
if(TARGET qm_desktop)
  add_executable(editing_software_tests
    ${CMAKE_CURRENT_LIST_DIR}/editing_software_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ultraedit_tools_test.cpp
  )
  target_link_libraries(editing_software_tests PRIVATE qm_desktop GTest::gtest GTest::gtest_main)
  target_include_directories(editing_software_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(editing_software_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()

# The Qt glue of the window programs, run with the offscreen platform.
if(QM_GUI)
  add_executable(desktop_tests ${CMAKE_CURRENT_LIST_DIR}/message_window_test.cpp)
  target_link_libraries(desktop_tests PRIVATE qm_desktop Qt6::Test)
  target_include_directories(desktop_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(desktop_tests PRIVATE QM_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(desktop_tests PROPERTIES AUTOMOC ON)
  add_test(NAME desktop_message_window COMMAND desktop_tests)
  set_tests_properties(desktop_message_window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
endif()

# The library's hooks answered with Qt (message box, dialog host, document opener), offscreen.
if(QM_GUI)
  add_executable(desktop_hooks_tests ${CMAKE_CURRENT_LIST_DIR}/hooks_test.cpp)
  target_link_libraries(desktop_hooks_tests PRIVATE qm_desktop Qt6::Test)
  target_include_directories(desktop_hooks_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(desktop_hooks_tests PRIVATE QM_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(desktop_hooks_tests PROPERTIES AUTOMOC ON)
  add_test(NAME desktop_hooks COMMAND desktop_hooks_tests)
  set_tests_properties(desktop_hooks PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
endif()
