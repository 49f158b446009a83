find_program(QM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT QM_PYTHON3)
  find_program(QM_PYTHON3 python3 REQUIRED)
endif()

set(QM_NET_TEST_DEFINITIONS
  QM_PYTHON="${QM_PYTHON3}"
  QM_FAKE_SERVERS="${CMAKE_CURRENT_LIST_DIR}/fake_servers.py"
  QM_RECORD_OPEN="${CMAKE_CURRENT_LIST_DIR}/record_open.sh"
  QM_SHARE_DIR="${CMAKE_SOURCE_DIR}/share")

qm_add_test(net_tests
  ${CMAKE_CURRENT_LIST_DIR}/merchant_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_test.cpp
)
target_compile_definitions(net_tests PRIVATE ${QM_NET_TEST_DEFINITIONS})

qm_add_interface_test(net_interface_tests
  ${CMAKE_CURRENT_LIST_DIR}/services_interface_test.cpp
)
target_compile_definitions(net_interface_tests PRIVATE ${QM_NET_TEST_DEFINITIONS})

# The service command as a script runs it.
add_test(NAME cli_service_invalid_address COMMAND quillmart service cartid not-an-address)
set_tests_properties(cli_service_invalid_address PROPERTIES
  PASS_REGULAR_EXPRESSION "^Error\\|Not valid e-mail address\\|\n$")
add_test(NAME cli_service_switch_without_sign_up COMMAND quillmart service switch PayPal m@shop.example)
set_tests_properties(cli_service_switch_without_sign_up PROPERTIES PASS_REGULAR_EXPRESSION "^Success\\|\n$")
add_test(NAME cli_service_orders COMMAND quillmart service orders --id M9)
set_tests_properties(cli_service_orders PROPERTIES
  ENVIRONMENT "QUILLMART_OPEN=/bin/true;QUILLMART_SERVER=127.0.0.1:9"
  PASS_REGULAR_EXPRESSION "^Getting orders\n$")
