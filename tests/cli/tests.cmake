qm_add_test(cli_button_tests
  ${CMAKE_CURRENT_LIST_DIR}/button_commands_test.cpp
)
add_dependencies(cli_button_tests quillmart)
