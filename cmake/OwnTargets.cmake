# What every target of our own code shares, said once. Third-party code (GoogleTest, the web
# libraries) is built without these warnings as errors.
set(QC_WARNINGS -Wall -Wextra -Werror)

# qc_target_defaults(target): what a target of our own code builds with.
function(qc_target_defaults target)
  target_compile_options(${target} PRIVATE ${QC_WARNINGS})
endfunction()

# qc_add_library(name STATIC|OBJECT sources...): a library of our own code.
function(qc_add_library name)
  add_library(${name} ${ARGN})
  qc_target_defaults(${name})
endfunction()

# qc_add_executable(name [WIN32] sources...): a test helper or benchmark of our own code, built
# in its own folder, where the program that starts it finds it.
function(qc_add_executable name)
  add_executable(${name} ${ARGN})
  qc_target_defaults(${name})
endfunction()

# qc_add_program(name [WIN32] sources...): a program that people, scripts and tests start by
# name, in <build>/bin beside the others.
function(qc_add_program name)
  qc_add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# The oldest Windows whose API our code may use (Windows 7), for the targets that name it.
add_library(qc_windows_version INTERFACE)
target_compile_definitions(qc_windows_version INTERFACE _WIN32_WINNT=0x0601)
