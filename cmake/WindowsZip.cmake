# The Windows distributable, cartkit-<version>-win64.zip in the build
# directory: both programs (stripped), the two translations in a folder of
# their own (the program reads a translation only beside itself, so the user
# picks the language by copying one there) and the Windows read-me.
set(CARTKIT_ZIP_NAME cartkit-${PROJECT_VERSION}-win64)
set(CARTKIT_ZIP ${CMAKE_BINARY_DIR}/${CARTKIT_ZIP_NAME}.zip)
set(stage_root ${CMAKE_BINARY_DIR}/zip-stage)
set(stage ${stage_root}/${CARTKIT_ZIP_NAME})
set(qm_files ${CMAKE_BINARY_DIR}/translations/cartkit_chs.qm ${CMAKE_BINARY_DIR}/translations/cartkit_jpn.qm)
set(readme ${PROJECT_SOURCE_DIR}/packaging/windows/README-Windows.txt)

add_custom_command(OUTPUT ${CARTKIT_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage_root} ${CARTKIT_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/translations
  COMMAND ${CMAKE_STRIP} -o ${stage}/cartkit.exe $<TARGET_FILE:cartkit>
  COMMAND ${CMAKE_STRIP} -o ${stage}/cartkit-cli.exe $<TARGET_FILE:cartkit-cli>
  COMMAND ${CMAKE_COMMAND} -E copy ${qm_files} ${stage}/translations/
  COMMAND ${CMAKE_COMMAND} -E copy ${readme} ${stage}/
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage_root} ${CMAKE_COMMAND} -E tar cf ${CARTKIT_ZIP} --format=zip ${CARTKIT_ZIP_NAME}
  DEPENDS cartkit cartkit-cli ${qm_files} ${readme}
  COMMENT "Packing ${CARTKIT_ZIP_NAME}.zip"
  VERBATIM
)
add_custom_target(windows_zip ALL DEPENDS ${CARTKIT_ZIP})
add_dependencies(windows_zip cartkit_translations)

find_program(CARTKIT_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
add_test(NAME windows_zip_contents
  COMMAND ${CMAKE_COMMAND} -DZIP=${CARTKIT_ZIP} -DSTAGE=${stage} -DOBJDUMP=${CARTKIT_OBJDUMP}
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckWindowsZip.cmake)
# The packed command-line program runs on its own, under wine.
add_test(NAME windows_zip_cli_runs COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${stage}/cartkit-cli.exe --version)
set_tests_properties(windows_zip_cli_runs PROPERTIES TIMEOUT 120
  PASS_REGULAR_EXPRESSION "cartkit-cli ${PROJECT_VERSION}")
