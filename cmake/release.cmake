# The release archive, packed by CPack from what is installed here: the
# plug-in, voruvoz-check.exe and the texts a player gets, at the archive's
# top level. tools/release.sh builds it from a clean folder.
configure_file("${PROJECT_SOURCE_DIR}/docs/player-readme.txt" "${CMAKE_BINARY_DIR}/release/README.txt" @ONLY
               NEWLINE_STYLE CRLF)
# Fixed permissions: the archive records them, and the umask must not.
install(FILES "$<TARGET_FILE:voruvoz>" "$<TARGET_FILE:voruvoz-check>" "${CMAKE_BINARY_DIR}/release/README.txt"
              "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
        DESTINATION . PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME voruvoz)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "voruvoz-${PROJECT_VERSION}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
