# TagLib, the tag library that reads the playing file's album and cover: Debian's source
# package built once per flavour as a static library by scripts/build-taglib.sh (Windows:
# mingw-w64; host: with the sanitizers and libFuzzer's coverage), kept under build/taglib so
# that a new configure or another build tree of the same flavour does not build it again.
if(WIN32)
  set(qc_taglib_flavour windows)
else()
  set(qc_taglib_flavour host)
endif()
set(QC_TAGLIB_DIR ${PROJECT_SOURCE_DIR}/build/taglib/${qc_taglib_flavour})
# NOTICE goes to stderr, so the Makefile's quiet configure still says why it takes so long.
if(NOT EXISTS ${QC_TAGLIB_DIR}/lib/libtag.a)
  message(NOTICE "TagLib: fetching Debian's source package and building it for ${qc_taglib_flavour} "
                 "(once; a few minutes, kept in build/taglib)")
endif()
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-taglib.sh ${qc_taglib_flavour}
                        ${QC_TAGLIB_DIR}
                RESULT_VARIABLE qc_taglib_result)
if(NOT qc_taglib_result EQUAL 0)
  message(FATAL_ERROR "TagLib could not be built (scripts/build-taglib.sh said why)")
endif()
add_library(taglib STATIC IMPORTED GLOBAL)
set_target_properties(taglib PROPERTIES
  IMPORTED_LOCATION ${QC_TAGLIB_DIR}/lib/libtag.a
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${QC_TAGLIB_DIR}/include
  INTERFACE_INCLUDE_DIRECTORIES ${QC_TAGLIB_DIR}/include
  INTERFACE_COMPILE_DEFINITIONS TAGLIB_STATIC)
# Its licence goes into the release package.
set(QC_TAGLIB_LICENCE ${PROJECT_SOURCE_DIR}/build/taglib/TagLib-MPL-1.1.txt)
file(GLOB qc_taglib_sources LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/build/taglib/source/taglib-*)
list(GET qc_taglib_sources 0 qc_taglib_source)
configure_file(${qc_taglib_source}/COPYING.MPL ${QC_TAGLIB_LICENCE} COPYONLY)
