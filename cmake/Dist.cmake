# The release (make dist), in dist/: QuaveraControl-<version>-win64.zip and .msi, SHA256SUMS over
# both, and the winget and Scoop manifests (scripts/make-dist.sh). The zip and the installer
# hold the same files: the programs and the texts listed here. Adding a file is one line. The
# installer also carries, in its own tables, the helper that ends and starts the companion.
set(QC_PACKAGED_PROGRAMS
  QuaveraControl
  quavera-sim
  quavera-ctl
  quavera-tray
  quavera-web)
# What Windows shows as each program's description (Properties, Task Manager); the panel's
# version resource is its own, in res/QuaveraControl.rc.
set(qc_description_quavera-sim "Quavera Control's simulated player")
set(qc_description_quavera-ctl "Quavera Control from the command line")
set(qc_description_quavera-tray "Quavera Control in the notification area")
set(qc_description_quavera-web "Quavera Control's web remote")
set(QC_PACKAGED_TEXTS
  ${PROJECT_SOURCE_DIR}/packaging/README.txt
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/packaging/THIRD-PARTY-LICENSES.txt
  ${QC_TAGLIB_LICENCE}
  # The icon Windows' media controls show beside the companion's name.
  ${PROJECT_SOURCE_DIR}/res/QuaveraControl.ico)

set(QC_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
# Where the release's files go, for the scripts that check them.
file(WRITE ${CMAKE_BINARY_DIR}/package-path.txt
     "${QC_DIST_DIR}/QuaveraControl-${QC_VERSION}-win64.zip\n")
file(WRITE ${CMAKE_BINARY_DIR}/installer-path.txt
     "${QC_DIST_DIR}/QuaveraControl-${QC_VERSION}-win64.msi\n")

# Every other program gets the same version resource, so the installer's File table can give
# each its version and an upgrade replaces every file.
set(qc_package_programs)
foreach(program ${QC_PACKAGED_PROGRAMS})
  list(APPEND qc_package_programs $<TARGET_FILE:${program}>)
  if(NOT program STREQUAL "QuaveraControl")
    set(qc_program ${program})
    set(qc_program_description "${qc_description_${program}}")
    configure_file(${PROJECT_SOURCE_DIR}/res/ProgramVersion.rc.in
                   ${CMAKE_BINARY_DIR}/res/${program}-version.rc @ONLY)
    target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/res/${program}-version.rc)
  endif()
endforeach()
add_custom_target(dist
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-dist.sh ${QC_DIST_DIR} ${QC_VERSION}
          $<TARGET_FILE:quavera-tray-setup> ${QC_PACKAGED_TEXTS} ${qc_package_programs}
  DEPENDS ${QC_PACKAGED_PROGRAMS} quavera-tray-setup
  VERBATIM)
