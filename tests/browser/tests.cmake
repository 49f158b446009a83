# Generated buttons clicked in headless Chromium (Debian's chromium), with stand-ins for the
# services on 127.0.0.1. The library is loaded through ctypes, so not in the sanitizer build.
find_program(QM_CHROMIUM NAMES chromium chromium-browser)
find_program(QM_OPENSSL openssl)
find_package(Python3 COMPONENTS Interpreter)
if(QM_SANITIZE)
  # python3 cannot load a library built with the address sanitizer
elseif(QM_CHROMIUM AND QM_OPENSSL AND Python3_FOUND)
  add_test(NAME browser_buttons
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/browser_buttons_test.py
            ${QM_STAGE}/${CMAKE_INSTALL_LIBDIR}/libquillmart-utility.so ${QM_CHROMIUM})
  set_tests_properties(browser_buttons PROPERTIES FIXTURES_REQUIRED stage TIMEOUT 300)
else()
  message(WARNING "Browser test not built: it needs chromium, openssl and python3 (apt-get install chromium)")
endif()
