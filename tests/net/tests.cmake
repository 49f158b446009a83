find_program(QM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT QM_PYTHON3)
  find_program(QM_PYTHON3 python3 REQUIRED)
endif()

qm_add_test(net_tests
  ${CMAKE_CURRENT_LIST_DIR}/merchant_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_test.cpp
)
target_compile_definitions(net_tests PRIVATE
  QM_PYTHON="${QM_PYTHON3}"
  QM_FAKE_SERVERS="${CMAKE_CURRENT_LIST_DIR}/fake_servers.py")
