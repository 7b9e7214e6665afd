# Qt, 5 or 6, found once; every other build file names only what this defines:
#
#   cartkit::QtCore, cartkit::QtWidgets, cartkit::QtTest   libraries to link
#   cartkit_add_translation(VAR TS...)                    .ts -> .qm in the build dir; VAR lists the .qm files
#   CARTKIT_QT_LUPDATE                                    lupdate, as a target-file generator expression
#   CARTKIT_QT_TRANSLATIONS_DIR                           where Qt's own translations (qtbase_*.qm) are
#   CARTKIT_QT_TRANSLATIONS_PACKAGE                       the Debian package that holds them
#
# The default is Qt 6 where 6.5 or later is installed (Debian 13 has 6.8),
# else Qt 5: Debian 12's 6.4 is taken only when asked for by name.

# Looked for only when no Qt is asked for, so that a Qt 6 not wanted is never loaded.
set(default_major 5)
if(NOT DEFINED CARTKIT_QT_MAJOR)
  find_package(Qt6 6.5 QUIET COMPONENTS Core)
  if(Qt6_FOUND)
    set(default_major 6)
  endif()
endif()
set(CARTKIT_QT_MAJOR ${default_major} CACHE STRING "The Qt to build with: 5 or 6")
set_property(CACHE CARTKIT_QT_MAJOR PROPERTY STRINGS 5 6)

set(components Core Gui Widgets Test LinguistTools)
if(CARTKIT_QT_MAJOR STREQUAL "6")
  find_package(Qt6 6.4 REQUIRED COMPONENTS ${components})
elseif(CARTKIT_QT_MAJOR STREQUAL "5")
  find_package(Qt5 5.15 REQUIRED COMPONENTS ${components})
else()
  message(FATAL_ERROR "CARTKIT_QT_MAJOR is '${CARTKIT_QT_MAJOR}': say 5 or 6")
endif()
set(qt Qt${CARTKIT_QT_MAJOR})
message(STATUS "Building with Qt ${${qt}_VERSION}")

foreach(module Core Widgets Test)
  add_library(cartkit::Qt${module} INTERFACE IMPORTED)
  target_link_libraries(cartkit::Qt${module} INTERFACE ${qt}::${module})
endforeach()

set(CARTKIT_QT_LUPDATE $<TARGET_FILE:${qt}::lupdate>)
set(CARTKIT_QT_LRELEASE $<TARGET_FILE:${qt}::lrelease>)

get_target_property(qmake_location ${qt}::qmake LOCATION)
execute_process(COMMAND ${qmake_location} -query QT_INSTALL_TRANSLATIONS
                OUTPUT_VARIABLE CARTKIT_QT_TRANSLATIONS_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
if(CARTKIT_QT_MAJOR STREQUAL "6")
  set(CARTKIT_QT_TRANSLATIONS_PACKAGE qt6-translations-l10n)
else()
  set(CARTKIT_QT_TRANSLATIONS_PACKAGE qttranslations5-l10n)
endif()

# lrelease run directly: Qt 6 deprecates the function it shares with Qt 5,
# and the target-based one that replaces it changed its arguments in 6.7.
function(cartkit_add_translation out_var)
  set(qm_files)
  foreach(ts IN LISTS ARGN)
    get_filename_component(ts ${ts} ABSOLUTE)
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/${name}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CARTKIT_QT_LRELEASE} ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  set(${out_var} ${qm_files} PARENT_SCOPE)
endfunction()
