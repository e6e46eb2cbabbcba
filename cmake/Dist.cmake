# The release package (make dist): the programs listed here, README.txt, LICENSE, the licence of
# TagLib (linked in under its MPL 1.1 option) and SHA256SUMS in
# dist/QuaveraControl-<version>-win64.zip. Adding a program to the package is one line.
set(QC_PACKAGED_PROGRAMS
  QuaveraControl
  quavera-sim
  quavera-ctl
  quavera-tray
  quavera-web)

set(QC_PACKAGE ${PROJECT_SOURCE_DIR}/dist/QuaveraControl-${QC_VERSION}-win64.zip)
# Where the package goes, for the scripts that check it.
file(WRITE ${CMAKE_BINARY_DIR}/package-path.txt "${QC_PACKAGE}\n")

set(qc_package_programs)
foreach(program ${QC_PACKAGED_PROGRAMS})
  list(APPEND qc_package_programs $<TARGET_FILE:${program}>)
endforeach()
add_custom_target(dist
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-dist.sh ${QC_PACKAGE}
          ${PROJECT_SOURCE_DIR}/packaging/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${QC_TAGLIB_LICENCE}
          ${qc_package_programs}
  DEPENDS ${QC_PACKAGED_PROGRAMS}
  VERBATIM)
