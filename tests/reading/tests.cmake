qm_add_test(reading_tests
  ${CMAKE_CURRENT_LIST_DIR}/hypertext_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_import_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_check_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_convert_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round_trip_test.cpp
)
qm_add_interface_test(reading_interface_tests
  ${CMAKE_CURRENT_LIST_DIR}/reading_interface_test.cpp
)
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
set_tests_properties(cli_check_convert_question PROPERTIES PASS_REGULAR_EXPRESSION "CONVERT_1\\|Do you want to convert")
add_test(NAME cli_check_needs_settings COMMAND quillmart check ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_check_needs_settings PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli_import_all_json
  COMMAND quillmart import --all --json ${CMAKE_SOURCE_DIR}/examples/shop.html)
set_tests_properties(cli_import_all_json PROPERTIES PASS_REGULAR_EXPRESSION "\"id\":\"R12\"")
