qm_add_test(engine_tests
  ${CMAKE_CURRENT_LIST_DIR}/cleanup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corpus_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_test.cpp
)
