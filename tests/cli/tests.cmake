qm_add_test(cli_reg_tests
  ${CMAKE_CURRENT_LIST_DIR}/reg_command_test.cpp
)
add_dependencies(cli_reg_tests quillmart)
