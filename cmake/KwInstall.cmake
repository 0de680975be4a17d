# Install layout of the whole system, the host SDK package, the application server's service unit
# and the Debian package.
#
#   bin/                      kwhost, appserver, seed
#   lib/                      the plug-in, the suite's libraries, the in-process server library and
#                             the runtime (libkwrt.so.<major>)
#   lib/cmake/KwReport/       find_package(KwReport): the imported target KwReport::KwReport
#   lib/pkgconfig/kwreport.pc the same for pkg-config
#   lib/systemd/system/       the application server's unit (installed, never enabled)
#   include/kwreport/         the C interface of sdk/include
#   share/kwt-reports/        the installation's shipped data: MultiLanguage/<CHS|CHT|ENG>/,
#                             the pictures, the demo scenarios
#
# Programs find the libraries through their run path ($ORIGIN/../lib) and the data relative to
# their own folder, so an installed tree works wherever it is moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KW_PACKAGE kwt-reports)
set(KW_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/${KW_PACKAGE})
set(KW_INSTALL_SDK_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kwreport)
set(KW_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/KwReport)
set(KW_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(KW_INSTALL_UNITDIR lib/systemd/system)

# Paths between the installed folders, for run paths and for what programs look up at run time.
file(RELATIVE_PATH KW_LIB_FROM_BIN /root/${CMAKE_INSTALL_BINDIR} /root/${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH KW_DATA_FROM_BIN /root/${CMAKE_INSTALL_BINDIR} /root/${KW_INSTALL_DATADIR})
file(RELATIVE_PATH KW_PREFIX_FROM_PKGCONFIG /root/${KW_INSTALL_PKGCONFIGDIR} /root)
string(REGEX REPLACE "/$" "" KW_PREFIX_FROM_PKGCONFIG "${KW_PREFIX_FROM_PKGCONFIG}")

set(KW_INSTALL_PROGRAMS kwhost appserver seed)
set(KW_INSTALL_LIBRARIES
  ZELR07C
  Ravedadivi PzResD5 CallWebService KWDownLoad VizidEzudedaD ZELR07S
  RuvariVodivovO)
foreach(list KW_INSTALL_PROGRAMS KW_INSTALL_LIBRARIES)
  set(present)
  foreach(target IN LISTS ${list})
    if(TARGET ${target})
      list(APPEND present ${target})
    endif()
  endforeach()
  set(${list} ${present})
endforeach()

# The shared libraries of this build that the given targets link, directly or through static
# libraries, so that a library joining the build is installed without being listed here.
function(kw_linked_shared_libraries result)
  set(seen)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS direct interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(TARGET "${item}")
        list(APPEND pending ${item})
      endif()
    endforeach()
  endwhile()
  set(shared)
  foreach(target IN LISTS seen)
    if(TARGET ${target})
      get_target_property(aliased ${target} ALIASED_TARGET)
      get_target_property(imported ${target} IMPORTED)
      get_target_property(type ${target} TYPE)
      if(NOT aliased AND NOT imported AND type STREQUAL "SHARED_LIBRARY")
        list(APPEND shared ${target})
      endif()
    endif()
  endforeach()
  set(${result} ${shared} PARENT_SCOPE)
endfunction()

kw_linked_shared_libraries(KW_LINKED_LIBRARIES ${KW_INSTALL_PROGRAMS} ${KW_INSTALL_LIBRARIES})
list(REMOVE_ITEM KW_LINKED_LIBRARIES kwrt)  # installed with the SDK below
list(APPEND KW_INSTALL_LIBRARIES ${KW_LINKED_LIBRARIES})
list(REMOVE_DUPLICATES KW_INSTALL_LIBRARIES)

# ---- programs and libraries -------------------------------------------------------------------
if(KW_INSTALL_PROGRAMS)
  set_target_properties(${KW_INSTALL_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN/${KW_LIB_FROM_BIN}")
  install(TARGETS ${KW_INSTALL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(KW_INSTALL_LIBRARIES)
  # Libraries load each other from their own folder.
  set_target_properties(${KW_INSTALL_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${KW_INSTALL_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
# kwhost setup copies the language files from the data folder and registers the libraries of the
# library folder, both found from the program's own folder.
if(TARGET kw_host)
  target_compile_definitions(kw_host PRIVATE
    KW_DATA_FROM_PROGRAMS="${KW_DATA_FROM_BIN}/" KW_LIBRARIES_FROM_PROGRAMS="${KW_LIB_FROM_BIN}/")
endif()

# ---- the installation's data ------------------------------------------------------------------
install(DIRECTORY ${CMAKE_SOURCE_DIR}/language/MultiLanguage/ DESTINATION ${KW_INSTALL_DATADIR}/MultiLanguage
  FILES_MATCHING PATTERN "*.Lng")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/suite/PzResD5/pictures/ DESTINATION ${KW_INSTALL_DATADIR}/pictures
  FILES_MATCHING PATTERN "*.png")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/scenarios/ DESTINATION ${KW_INSTALL_DATADIR}/scenarios
  FILES_MATCHING PATTERN "*.json")

# ---- the SDK: headers, runtime, CMake package, pkg-config file --------------------------------
if(TARGET kwrt)
  set_target_properties(kwrt PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS kwrt EXPORT KwReportTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP
    INCLUDES DESTINATION ${KW_INSTALL_SDK_INCLUDEDIR})
  # The development link libkwrt.so -> libkwrt.so.<major> is part of the SDK as well.
  install(TARGETS kwrt LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_ONLY)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/sdk/include/ DESTINATION ${KW_INSTALL_SDK_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
  install(EXPORT KwReportTargets NAMESPACE KwReport:: DESTINATION ${KW_INSTALL_CMAKEDIR})
  configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KwReportConfig.cmake.in
    ${CMAKE_BINARY_DIR}/KwReportConfig.cmake INSTALL_DESTINATION ${KW_INSTALL_CMAKEDIR}
    PATH_VARS CMAKE_INSTALL_LIBDIR)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/KwReportConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/KwReportConfig.cmake ${CMAKE_BINARY_DIR}/KwReportConfigVersion.cmake
    DESTINATION ${KW_INSTALL_CMAKEDIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/kwreport.pc.in ${CMAKE_BINARY_DIR}/kwreport.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/kwreport.pc DESTINATION ${KW_INSTALL_PKGCONFIGDIR})
endif()

# ---- the application server's service unit ----------------------------------------------------
# Written at install time, so that it names the programs' folder of the prefix actually installed
# to (cmake --install --prefix, or the package's prefix).
if(TARGET appserver)
  install(CODE "
    set(KW_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/packaging/kwt-appserver.service.in\"
                   \"${CMAKE_BINARY_DIR}/packaging/kwt-appserver.service\" @ONLY)
    file(INSTALL \"${CMAKE_BINARY_DIR}/packaging/kwt-appserver.service\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${KW_INSTALL_UNITDIR}\")")
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/kwt-appserver.default DESTINATION ${KW_INSTALL_DATADIR})
endif()

# ---- the Debian package: `cpack -G DEB` in the build folder -----------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KW_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KWT")
set(CPACK_PACKAGE_CONTACT "KWT report team <reports@kwt.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Assembly-order report plug-in with its host program, application server and host SDK")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries' dependencies come from dpkg-shlibdeps; besides them the maintainer script needs
# adduser, the reports draw their texts with the CJK fonts, and the desktop opens files and pages
# with xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# ---- tests ------------------------------------------------------------------------------------
if(KW_BUILD_TESTS AND TARGET kw_host)
  # Setup of an installation from shipped data: language files and library registrations.
  kw_add_test(install_setup_test
    SOURCES ${CMAKE_SOURCE_DIR}/tests/install/HostSetupTest.cpp
    LIBS kw_host kw_language)
  target_include_directories(install_setup_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/win)
  add_dependencies(install_setup_test VizidEzudedaD)
endif()
if(KW_BUILD_TESTS AND TARGET kwhost AND TARGET ZELR07C AND TARGET kwrt)
  # The installed tree, moved, runs the demo and builds a C host against its SDK. Installing copies
  # what the build made: it needs the whole build, which `make test` does first.
  set(KW_INSTALL_TEST_FLAGS "")
  if(KW_SANITIZE)
    set(KW_INSTALL_TEST_FLAGS "-fsanitize=address,undefined -fno-omit-frame-pointer")
  endif()
  add_test(NAME install_moved_tree
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/InstalledTree.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_SOURCE_DIR}/tests/plugin/CHost.c ${CMAKE_C_COMPILER} ${CMAKE_GENERATOR} ${PROJECT_VERSION}
            ${CMAKE_INSTALL_LIBDIR} ${KW_INSTALL_DATADIR} "${KW_INSTALL_TEST_FLAGS}")
  set_tests_properties(install_moved_tree PROPERTIES
    ENVIRONMENT "CMAKE_COMMAND=${CMAKE_COMMAND}" TIMEOUT 300)
endif()
