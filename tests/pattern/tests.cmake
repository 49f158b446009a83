qm_add_test(pattern_tests
  ${CMAKE_CURRENT_LIST_DIR}/name_value_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern_file_test.cpp
)
