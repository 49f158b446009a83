qm_add_test(platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/private_profile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trace_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_window_test.cpp
)
