# SPDX-License-Identifier: MIT
# What `cmake --install` puts where: the tool and its man page (component tool), and the
# codes library with its headers, CMake package and pkg-config file (component dev).
include(CMakePackageConfigHelpers)

# A shared library installed under a prefix of its own is found by the programs beside it
# through a relative run path ($ORIGIN/../lib), so the prefix can move. Installed to a folder
# the dynamic linker searches anyway (a Debian package under /usr) the programs carry no run
# path, as Debian's policy asks.
if(BUILD_SHARED_LIBS)
  file(RELATIVE_PATH RMCODES_LIBDIR_FROM_BINDIR "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
  list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" RMCODES_LIBDIR_IS_SYSTEM)
  if(RMCODES_LIBDIR_IS_SYSTEM EQUAL -1 AND NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set_target_properties(rmcodes PROPERTIES INSTALL_RPATH "$ORIGIN/${RMCODES_LIBDIR_FROM_BINDIR}")
    if(TARGET rmcodes-lab)
      set_target_properties(rmcodes-lab PROPERTIES
        INSTALL_RPATH "$ORIGIN/${RMCODES_LIBDIR_FROM_BINDIR}")
    endif()
  endif()
endif()

install(TARGETS rmcodes RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
if(TARGET rmcodes-lab)
  install(TARGETS rmcodes-lab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
endif()

install(TARGETS rmcodes_codes EXPORT rmcodesTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tool NAMELINK_COMPONENT dev)
foreach(header IN LISTS RMCODES_CODES_HEADERS)
  # src/codes/rmcodes/reed/reed_decoder.h -> include/rmcodes/reed/reed_decoder.h
  get_filename_component(folder ${header} DIRECTORY)
  string(REGEX REPLACE "^src/codes/" "" folder "${folder}")
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder} COMPONENT dev)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/generated/rmcodes/base/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rmcodes/base COMPONENT dev)

set(RMCODES_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/rmcodes)
install(EXPORT rmcodesTargets NAMESPACE rmcodes:: DESTINATION ${RMCODES_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(cmake/rmcodesConfig.cmake.in
  ${PROJECT_BINARY_DIR}/rmcodesConfig.cmake INSTALL_DESTINATION ${RMCODES_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/rmcodesConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/rmcodesConfig.cmake ${PROJECT_BINARY_DIR}/rmcodesConfigVersion.cmake
  DESTINATION ${RMCODES_CMAKE_DIR} COMPONENT dev)

# The pkg-config file finds its prefix from where it lies, so a package installed under
# another prefix than the build's still points at its own headers and library.
file(RELATIVE_PATH RMCODES_PC_PREFIX_FROM_PCDIR "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" RMCODES_PC_PREFIX_FROM_PCDIR "${RMCODES_PC_PREFIX_FROM_PCDIR}")
configure_file(cmake/rmcodes.pc.in ${PROJECT_BINARY_DIR}/rmcodes.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/rmcodes.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)

# Man pages, with the version filled in and compressed as Debian's policy asks (gzip -n: no
# time stamp, so the package is the same from the same sources).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(RMCODES_MAN_PAGES)
foreach(page IN LISTS RMCODES_MAN_SOURCES)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  configure_file(${page} ${PROJECT_BINARY_DIR}/man/${name} @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${PROJECT_BINARY_DIR}/man/${name}
    DEPENDS ${PROJECT_BINARY_DIR}/man/${name} COMMENT "Compressing the man page ${name}")
  list(APPEND RMCODES_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${name}.gz)
endforeach()
add_custom_target(rmcodes_man_pages ALL DEPENDS ${RMCODES_MAN_PAGES})
install(FILES ${RMCODES_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)

# What every Debian package carries in its documentation folder.
configure_file(packaging/copyright ${PROJECT_BINARY_DIR}/doc/copyright COPYONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog
    > ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog COMMENT "Compressing the changelog")
add_custom_target(rmcodes_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES README.md ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rmcodes COMPONENT tool)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rmcodes-dev COMPONENT dev)
