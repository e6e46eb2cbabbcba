# GoogleTest from Debian's sources, built with the same compiler as the project
# (natively for the host build, with mingw-w64 for the Windows build).
set(QC_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${QC_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# qc_add_gtest(name sources... LIBS libs...): one test binary, one CTest test.
# The Windows binaries run under Wine through CMAKE_CROSSCOMPILING_EMULATOR.
function(qc_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  qc_add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(WIN32)
    # Test programs run under the program's manifest, so they exercise the same controls.
    target_link_libraries(${name} PRIVATE qc_manifest)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=0)
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()
