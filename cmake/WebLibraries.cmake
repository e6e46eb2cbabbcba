# The HTTP and JSON libraries of quavera-web: Boost.Beast over Boost.Asio and nlohmann/json,
# header-only, from Debian's libboost-dev and nlohmann-json3-dev. For the Windows build only
# their two folders go on the include path, never the Linux system's include folder, whose
# other headers would shadow mingw-w64's.
add_library(web_libraries INTERFACE)
if(WIN32)
  set(third_party ${CMAKE_BINARY_DIR}/third-party/include)
  file(MAKE_DIRECTORY ${third_party})
  foreach(folder boost nlohmann)
    if(NOT EXISTS /usr/include/${folder})
      message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/bootstrap.sh")
    endif()
    file(CREATE_LINK /usr/include/${folder} ${third_party}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(web_libraries SYSTEM INTERFACE ${third_party})
  # Lean: windows.h then leaves out the old winsock.h, which Asio cannot sit beside.
  target_compile_definitions(web_libraries INTERFACE WIN32_LEAN_AND_MEAN)
  target_link_libraries(web_libraries INTERFACE qc_windows_version ws2_32 mswsock)
endif()
