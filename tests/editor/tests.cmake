# The editor program: its core without widgets, and its windows offscreen (a PNG of every tab
# and dialog at 100 % and 150 % under editor-png/ in the build folder).
if(QM_GUI)
  # Linked like the program (the library's exports and the settings store), not with qm_core.
  add_executable(editor_core_tests ${CMAKE_CURRENT_LIST_DIR}/editor_core_test.cpp)
  target_link_libraries(editor_core_tests PRIVATE qm_editor_core GTest::gtest GTest::gtest_main)
  target_include_directories(editor_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(editor_core_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)

  add_executable(editor_gui_tests ${CMAKE_CURRENT_LIST_DIR}/editor_gui_test.cpp)
  target_link_libraries(editor_gui_tests PRIVATE qm_editor_ui Qt6::Test GTest::gtest)
  target_include_directories(editor_gui_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(editor_gui_tests PRIVATE QM_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME editor_gui COMMAND editor_gui_tests)
  add_test(NAME editor_gui_150 COMMAND editor_gui_tests --gtest_filter=EditorPng.*)
  set_tests_properties(editor_gui PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1")
  set_tests_properties(editor_gui_150 PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5")
endif()

# The program in real sessions on a private X display (Xvfb, xdotool).
if(QM_GUI AND TARGET qmeditor)
  add_executable(editor_session_tests ${CMAKE_CURRENT_LIST_DIR}/editor_session_test.cpp)
  target_link_libraries(editor_session_tests PRIVATE qm_editor_core GTest::gtest GTest::gtest_main)
  target_include_directories(editor_session_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(editor_session_tests PRIVATE
    QM_EDITOR_DIR="$<TARGET_FILE_DIR:qmeditor>/" QM_VERSION="${PROJECT_VERSION}"
    QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QM_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(editor_session_tests qmeditor)
  gtest_discover_tests(editor_session_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()

# --help and --version answer without any display.
if(QM_GUI AND TARGET qmeditor)
  add_test(NAME editor_help_without_display COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
    --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM $<TARGET_FILE:qmeditor> --help)
  set_tests_properties(editor_help_without_display PROPERTIES
    PASS_REGULAR_EXPRESSION "Usage: qmeditor")
  add_test(NAME editor_version_without_display COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
    --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM $<TARGET_FILE:qmeditor> --version)
  set_tests_properties(editor_version_without_display PROPERTIES
    PASS_REGULAR_EXPRESSION "^QmEditor ${PROJECT_VERSION}")
endif()
