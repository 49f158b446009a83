qm_add_test(engine_tests
  ${CMAKE_CURRENT_LIST_DIR}/cleanup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corpus_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_store_test.cpp
)
qm_add_test(button_code_tests
  ${CMAKE_CURRENT_LIST_DIR}/form_button_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hypertext_button_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/payment_buttons_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_modify_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bad_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_rewrite_random_test.cpp
)
qm_add_test(engine_fuzz_regressions_tests ${CMAKE_CURRENT_LIST_DIR}/fuzz_regressions_test.cpp)
