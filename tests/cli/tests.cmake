# The quillmart tool as a script runs it.
add_test(NAME cli_scan_example
  COMMAND quillmart scan ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_scan_example PROPERTIES PASS_REGULAR_EXPRESSION
  "merchant ID \"HT2041\"\nrecords: 4, selected: none\n#1 picture\n    tag: <IMG SRC=\"images/notebook.gif\" WIDTH=80 HEIGHT=60>")
add_test(NAME cli_scan_json
  COMMAND quillmart scan --json ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_scan_json PROPERTIES PASS_REGULAR_EXPRESSION
  "\"description\": \"12\\\\\" wooden ruler\"")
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
# The reading and checking commands as a script runs them.
# The example page with its first picture selected, as a host hands it over.
file(READ ${CMAKE_SOURCE_DIR}/examples/shop.html QM_SHOP_PAGE)
string(REPLACE "<IMG SRC=\"images/notebook.gif\" WIDTH=80 HEIGHT=60>"
  "<QM-SELECTED><IMG SRC=\"images/notebook.gif\" WIDTH=80 HEIGHT=60></QM-SELECTED>" QM_SHOP_PAGE "${QM_SHOP_PAGE}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/shop-selected.html "${QM_SHOP_PAGE}")
add_test(NAME cli_read_example COMMAND quillmart read ${CMAKE_CURRENT_BINARY_DIR}/shop-selected.html)
set_tests_properties(cli_read_example PROPERTIES PASS_REGULAR_EXPRESSION "^\"http://www.quillmart.com/\",\"hilltop\",\"HT2041\",\"\",\"\",\"1\",.*\"images/notebook.gif\"")
add_test(NAME cli_check_convert_question
  COMMAND quillmart check --settings "HT2041|http://www.quillmart.com/|hilltop" ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_check_convert_question PROPERTIES PASS_REGULAR_EXPRESSION "needs attention: its buttons use the old button code\n    fix: quillmart convert --settings")
add_test(NAME cli_check_needs_settings COMMAND quillmart check ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_check_needs_settings PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli_import_all_json
  COMMAND quillmart import --all --json ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_import_all_json PROPERTIES PASS_REGULAR_EXPRESSION "\"id\": \"R12\"")
# Each fault of the tool seen by a new user, as a case run through the built tool (exit code,
# output, files before and after); the terminal (pseudo-terminal questions and Ctrl-C) and
# SIGKILL during in-place rewrites.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  foreach(script faults terminal kill)
    add_test(NAME cli_${script}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/quillmart_${script}_test.py $<TARGET_FILE:quillmart>)
    set_tests_properties(cli_${script} PROPERTIES TIMEOUT 120)
  endforeach()
endif()
