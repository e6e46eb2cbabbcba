# The Windows Runtime headers of Windows' media controls, which Debian 12's mingw-w64 lacks:
# fetched once from Debian 13's mingw-w64-common by scripts/fetch-winrt-headers.sh (a private
# apt configuration) into build/winrt, shared by every build tree. Only those headers go ahead
# of the system's. The host build reads them too: its test checks an interface ID against them.
set(QC_WINRT_DIR ${PROJECT_SOURCE_DIR}/build/winrt)
if(NOT EXISTS ${QC_WINRT_DIR}/include/.complete)
  message(NOTICE "Windows Runtime headers: fetching them from Debian 13's mingw-w64-common "
                 "(once; under a minute, kept in build/winrt)")
endif()
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-winrt-headers.sh ${QC_WINRT_DIR}
                RESULT_VARIABLE qc_winrt_result)
if(NOT qc_winrt_result EQUAL 0)
  message(FATAL_ERROR "The WinRT headers could not be fetched (scripts/fetch-winrt-headers.sh said why)")
endif()
set(QC_WINRT_INCLUDE ${QC_WINRT_DIR}/include)
add_library(winrt_headers INTERFACE)
target_include_directories(winrt_headers SYSTEM BEFORE INTERFACE ${QC_WINRT_INCLUDE})
