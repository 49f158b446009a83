qm_add_test(reading_tests
  ${CMAKE_CURRENT_LIST_DIR}/hypertext_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_import_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_check_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_convert_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round_trip_test.cpp
)
