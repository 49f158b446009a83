# The quillmart tool as a script runs it.
add_test(NAME cli_scan_example
  COMMAND quillmart scan ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_scan_example PROPERTIES PASS_REGULAR_EXPRESSION
  "merchant ID \"HT2041\"\nrecords: 4, selected: #0\n#0 picture \\(selected\\)\n    tag: <IMG SRC=\"notebook.gif\" WIDTH=80 HEIGHT=60>")
add_test(NAME cli_scan_json
  COMMAND quillmart scan --json ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_scan_json PROPERTIES PASS_REGULAR_EXPRESSION
  "\"description\":\"12\\\\\" wooden ruler\"")
add_test(NAME cli_scan_unreadable COMMAND quillmart scan /nonexistent/page.html)
set_tests_properties(cli_scan_unreadable PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli_unknown_command COMMAND quillmart frobnicate)
set_tests_properties(cli_unknown_command PROPERTIES WILL_FAIL TRUE)
qm_add_test(cli_reg_tests
  ${CMAKE_CURRENT_LIST_DIR}/reg_command_test.cpp
)
add_dependencies(cli_reg_tests quillmart)
qm_add_test(cli_button_tests
  ${CMAKE_CURRENT_LIST_DIR}/button_commands_test.cpp
)
add_dependencies(cli_button_tests quillmart)
