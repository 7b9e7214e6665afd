# Gives a Windows program its version resource (from PROJECT_VERSION) and icon.
#   cartkit_windows_resource(<target> "<file description>")
function(cartkit_windows_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(CARTKIT_RC_NAME ${target})
  set(CARTKIT_RC_FILE ${target}.exe)
  set(CARTKIT_RC_DESCRIPTION "${description}")
  set(CARTKIT_RC_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/cartkit.ico)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
endfunction()
