# The version number lives once, in the version resource (FILEVERSION in the resource script);
# the manifest and the release package take it from there.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/QuaveraControl.rc qc_version_line REGEX "^FILEVERSION ")
string(REGEX MATCHALL "[0-9]+" qc_version_parts "${qc_version_line}")
list(JOIN qc_version_parts "." QC_VERSION)

# qc_manifest: objects that embed the application manifest (Common Controls 6, per-monitor v2
# DPI awareness, asInvoker). Every program linked with it runs with the controls users get.
set(qc_manifest_file ${CMAKE_BINARY_DIR}/res/app.manifest)
configure_file(${PROJECT_SOURCE_DIR}/res/QuaveraControl.manifest ${qc_manifest_file} @ONLY)
add_library(qc_manifest OBJECT ${PROJECT_SOURCE_DIR}/res/Manifest.rc)
target_include_directories(qc_manifest PRIVATE ${CMAKE_BINARY_DIR}/res)
set_source_files_properties(${PROJECT_SOURCE_DIR}/res/Manifest.rc PROPERTIES OBJECT_DEPENDS
                                                                         ${qc_manifest_file})
