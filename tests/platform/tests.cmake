qm_add_test(platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp
)
