# SQLite, the listening history's database: Debian's source package built once per flavour as
# a static library by scripts/build-sqlite.sh (Windows: mingw-w64; host: with the sanitizers
# and libFuzzer's coverage), kept under build/sqlite so that a new configure or another build
# tree of the same flavour does not build it again. SQLite is in the public domain.
if(WIN32)
  set(qc_sqlite_flavour windows)
else()
  set(qc_sqlite_flavour host)
endif()
set(QC_SQLITE_DIR ${PROJECT_SOURCE_DIR}/build/sqlite/${qc_sqlite_flavour})
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-sqlite.sh ${qc_sqlite_flavour}
                        ${QC_SQLITE_DIR}
                RESULT_VARIABLE qc_sqlite_result)
if(NOT qc_sqlite_result EQUAL 0)
  message(FATAL_ERROR "SQLite could not be built (scripts/build-sqlite.sh said why)")
endif()
find_package(Threads REQUIRED)
add_library(sqlite3 STATIC IMPORTED GLOBAL)
set_target_properties(sqlite3 PROPERTIES
  IMPORTED_LOCATION ${QC_SQLITE_DIR}/lib/libsqlite3.a
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${QC_SQLITE_DIR}/include
  INTERFACE_INCLUDE_DIRECTORIES ${QC_SQLITE_DIR}/include)
if(NOT WIN32)
  set_property(TARGET sqlite3 PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads ${CMAKE_DL_LIBS} m)
endif()
