# The release (make dist), in dist/: QuaveraControl-<version>-win64.zip and .msi, SHA256SUMS over
# both, and the winget and Scoop manifests (scripts/make-dist.sh). The zip and the installer
# hold the same files: the programs and the texts listed here. Adding a file is one line.
set(QC_PACKAGED_PROGRAMS
  QuaveraControl
  quavera-sim
  quavera-ctl
  quavera-tray
  quavera-web)
set(QC_PACKAGED_TEXTS
  ${PROJECT_SOURCE_DIR}/packaging/README.txt
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/packaging/THIRD-PARTY-LICENSES.txt
  ${QC_TAGLIB_LICENCE})

set(QC_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
# Where the release's files go, for the scripts that check them.
file(WRITE ${CMAKE_BINARY_DIR}/package-path.txt
     "${QC_DIST_DIR}/QuaveraControl-${QC_VERSION}-win64.zip\n")
file(WRITE ${CMAKE_BINARY_DIR}/installer-path.txt
     "${QC_DIST_DIR}/QuaveraControl-${QC_VERSION}-win64.msi\n")

set(qc_package_programs)
foreach(program ${QC_PACKAGED_PROGRAMS})
  list(APPEND qc_package_programs $<TARGET_FILE:${program}>)
endforeach()
add_custom_target(dist
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-dist.sh ${QC_DIST_DIR} ${QC_VERSION}
          ${QC_PACKAGED_TEXTS} ${qc_package_programs}
  DEPENDS ${QC_PACKAGED_PROGRAMS}
  VERBATIM)
