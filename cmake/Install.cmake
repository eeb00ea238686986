# cmake --install: the game, its tools, its data and what a desktop shows of it. The programs find the data
# relative to themselves (../share/brinvale or ../share/games/brinvale), so an installed tree may be moved.
if(BRINVALE_FUZZ)
  return()
endif()
if(BRINVALE_INSTALL_GAMES)
  set(BRINVALE_GAME_BINDIR games)
  set(BRINVALE_GAME_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/brinvale)
else()
  set(BRINVALE_GAME_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(BRINVALE_GAME_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/brinvale)
endif()
set(app_id org.brinvale.Brinvale)
# One version for the game and its tools (--version, the man pages, the metainfo), given only to what prints it.
foreach(target brinvale brinvale-levels brinvale-save test_sdl)
  target_compile_definitions(${target} PRIVATE BRINVALE_VERSION="${PROJECT_VERSION}")
endforeach()
set(dist ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS brinvale RUNTIME DESTINATION ${BRINVALE_GAME_BINDIR})
install(TARGETS brinvale-levels brinvale-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/assets/ DESTINATION ${BRINVALE_GAME_DATADIR}/assets
        PATTERN README.md EXCLUDE)
install(FILES ${dist}/icons/512/${app_id}.png DESTINATION ${BRINVALE_GAME_DATADIR} RENAME icon.png)

install(FILES ${dist}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${dist}/${app_id}.metainfo.xml ${CMAKE_BINARY_DIR}/${app_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${dist}/icons/${app_id}.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${dist}/icons/512/${app_id}.png DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/512x512/apps)

# The pages carry the version of this build.
foreach(page brinvale.6 brinvale-levels.1 brinvale-save.1)
  string(REGEX MATCH "[0-9]$" section ${page})
  configure_file(${dist}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
if(BRINVALE_INSTALL_LICENSE)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/brinvale)
endif()
