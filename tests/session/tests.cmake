# The editor session: a stand-in editor program, the session's parts, and two processes
# talking through the installed library.
add_executable(qm_test_editor ${CMAKE_CURRENT_LIST_DIR}/test_editor.cpp)
target_link_libraries(qm_test_editor PRIVATE quillmart-utility)
target_include_directories(qm_test_editor PRIVATE ${CMAKE_SOURCE_DIR}/include)

qm_add_test(session_tests
  ${CMAKE_CURRENT_LIST_DIR}/button_locator_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/swf_movie_test.cpp
)

qm_add_interface_test(session_interface_tests
  ${CMAKE_CURRENT_LIST_DIR}/session_interface_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_side_interface_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard_interface_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_command_test.cpp
)
target_compile_definitions(session_interface_tests PRIVATE QM_TEST_EDITOR="$<TARGET_FILE:qm_test_editor>"
  QM_TOOL="$<TARGET_FILE:quillmart>")
add_dependencies(session_interface_tests qm_test_editor quillmart)
