qm_add_test(common_tests
  ${CMAKE_CURRENT_LIST_DIR}/dates_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tag_finder_test.cpp
)
qm_add_test(common_registry_tests
  ${CMAKE_CURRENT_LIST_DIR}/registry_data_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_snapshot_test.cpp
)
