qm_add_interface_test(library_interface_tests
  ${CMAKE_CURRENT_LIST_DIR}/caller_interface_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interface_registry_test.cpp
)
qm_add_interface_test(button_interface_tests
  ${CMAKE_CURRENT_LIST_DIR}/button_interface_test.cpp
)
