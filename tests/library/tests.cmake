qm_add_interface_test(button_interface_tests
  ${CMAKE_CURRENT_LIST_DIR}/button_interface_test.cpp
)
