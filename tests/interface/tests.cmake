# The cart interface program: its core without widgets, its windows (offscreen) and the
# hand-over between two starts.
if(QM_GUI)
  # The program links the platform layer, not the library's internals: so does its test.
  add_executable(cartlink_core_test
    ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/button_images_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/single_instance_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_watcher_test.cpp)
  target_link_libraries(cartlink_core_test PRIVATE qm_cartlink_core GTest::gtest GTest::gtest_main)
  target_include_directories(cartlink_core_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(cartlink_core_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()

if(QM_GUI)
  add_executable(cartlink_window_test ${CMAKE_CURRENT_LIST_DIR}/cartlink_window_test.cpp)
  target_link_libraries(cartlink_window_test PRIVATE qm_cartlink_gui Qt6::Test GTest::gtest)
  target_link_options(cartlink_window_test PRIVATE -Wl,--as-needed)
  target_compile_definitions(cartlink_window_test PRIVATE
    QM_BUILD_DIR="${CMAKE_BINARY_DIR}" QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QM_STAGE_LIB="${QM_STAGE}/${CMAKE_INSTALL_LIBDIR}/libquillmart-utility.so"
    QM_TEST_EDITOR="$<TARGET_FILE:qm_test_editor>")
  gtest_discover_tests(cartlink_window_test DISCOVERY_TIMEOUT 60
    PROPERTIES FIXTURES_REQUIRED stage TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# The real programs end to end under Xvfb, driven with xdotool; needs qmeditor installed beside.
find_program(QM_XVFB Xvfb)
find_program(QM_XDOTOOL xdotool)
find_program(QM_IMPORT import)
if(QM_GUI AND TARGET qmeditor AND QM_XVFB AND QM_XDOTOOL AND QM_IMPORT)
  add_test(NAME cartlink_e2e
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/cartlink_e2e.py ${QM_STAGE}
            ${CMAKE_BINARY_DIR}/screenshots/cartlink-e2e ${CMAKE_SOURCE_DIR}/tests/data/cartlink/shop-page.html)
  # Alone: its roads wait on real windows and timers, which a loaded machine makes late.
  set_tests_properties(cartlink_e2e PROPERTIES FIXTURES_REQUIRED stage TIMEOUT 150
    RUN_SERIAL TRUE)
endif()
