# The version number lives once, in the version resource (FILEVERSION in the resource script);
# the manifest and the release package take it from there.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/QuaveraControl.rc qc_version_line REGEX "^FILEVERSION ")
string(REGEX MATCHALL "[0-9]+" qc_version_parts "${qc_version_line}")
list(JOIN qc_version_parts "." QC_VERSION)
# The script says the version three more times; a release that raised only one is refused here.
list(JOIN qc_version_parts ", " QC_VERSION_TEXT)
file(STRINGS ${PROJECT_SOURCE_DIR}/res/QuaveraControl.rc qc_version_repeats
     REGEX "^PRODUCTVERSION |VALUE \"(File|Product)Version\"")
foreach(qc_repeat ${qc_version_repeats})
  string(FIND "${qc_repeat}" "${QC_VERSION_TEXT}" qc_repeat_at)
  if(qc_repeat_at EQUAL -1)
    message(FATAL_ERROR "res/QuaveraControl.rc: '${qc_repeat}' differs from FILEVERSION "
                        "${QC_VERSION_TEXT}")
  endif()
endforeach()

# qc_manifest: objects that embed the application manifest (Common Controls 6, per-monitor v2
# DPI awareness, asInvoker). Every program linked with it runs with the controls users get.
set(qc_manifest_file ${CMAKE_BINARY_DIR}/res/app.manifest)
configure_file(${PROJECT_SOURCE_DIR}/res/QuaveraControl.manifest ${qc_manifest_file} @ONLY)
add_library(qc_manifest OBJECT ${PROJECT_SOURCE_DIR}/res/Manifest.rc)
target_include_directories(qc_manifest PRIVATE ${CMAKE_BINARY_DIR}/res)
set_source_files_properties(${PROJECT_SOURCE_DIR}/res/Manifest.rc PROPERTIES OBJECT_DEPENDS
                                                                         ${qc_manifest_file})
