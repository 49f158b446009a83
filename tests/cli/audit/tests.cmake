# quillmart audit end to end: a generated site, bad input, the shared corpus, bad usage.
find_program(QM_AUDIT_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(QM_AUDIT_PYTHON3)
  add_test(NAME cli_audit
    COMMAND ${QM_AUDIT_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/audit_test.py $<TARGET_FILE:quillmart> ${QM_SHARED_DIR}/corpus)
  set_tests_properties(cli_audit PROPERTIES TIMEOUT 120)
endif()
