# Install rules and the two Debian packages: "game" (pilot-zarvok) and "server"
# (pilot-zarvok-leaderboard-server, with its systemd unit). Paths are relative to the prefix,
# so `cmake --install build --prefix DIR` works without root.
set(PZ_PACKAGING "${CMAKE_SOURCE_DIR}/packaging")
set(PZ_APP_ID net.pilotzarvok.PilotZarvok)

# The game: its programs in games/ as Debian keeps games (/usr/games is on the PATH).
install(TARGETS pilot-zarvok RUNTIME DESTINATION ${PZ_INSTALL_GAMESDIR} COMPONENT game)
install(PROGRAMS ${PZ_PACKAGING}/pilot-zarvok-local-board DESTINATION ${PZ_INSTALL_GAMESDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${PZ_INSTALL_ASSETS} COMPONENT game)
install(FILES ${PZ_PACKAGING}/${PZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PZ_PACKAGING}/${PZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
# The PNGs are the SVG rendered (rsvg-convert -w N -h N) and kept in the tree.
foreach(size 48 128 256)
  install(FILES ${PZ_PACKAGING}/icons/pilot-zarvok-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pilot-zarvok.png COMPONENT game)
endforeach()
install(FILES ${PZ_PACKAGING}/icons/pilot-zarvok.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)

# The server: a name of its own in bin/, the unit and the doc.
install(PROGRAMS $<TARGET_FILE:leaderboard-server> DESTINATION ${CMAKE_INSTALL_BINDIR}
  RENAME pilot-zarvok-leaderboard-server COMPONENT server)
# A renamed program is not a target, so install/strip (and CPack) would leave it as built.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pilot-zarvok-leaderboard-server\")
endif()" COMPONENT server)
install(FILES ${PZ_PACKAGING}/pilot-zarvok-leaderboard-server.service
  DESTINATION lib/systemd/system COMPONENT server)

# Each package's doc folder: the copyright and a Debian changelog for this version.
set(_pz_maintainer "Pilot Zarvok developers <dev@pilotzarvok.net>")
foreach(pkg_comp "pilot-zarvok;game" "pilot-zarvok-leaderboard-server;server")
  list(GET pkg_comp 0 pkg)
  list(GET pkg_comp 1 comp)
  set(log "${CMAKE_BINARY_DIR}/deb-doc/${pkg}/changelog")
  file(WRITE "${log}" "${pkg} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}.\n\n -- ${_pz_maintainer}  Thu, 24 Dec 2026 12:00:00 +0000\n")
  execute_process(COMMAND gzip -9nf "${log}")
  install(FILES ${PZ_PACKAGING}/copyright "${log}.gz" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg} COMPONENT ${comp})
endforeach()

# Man pages from each program's --help, gzipped as Debian ships them.
# Not from a sanitizer build: nothing is packaged from it.
find_program(PZ_HELP2MAN help2man)
if(PZ_HELP2MAN AND NOT PZ_SANITIZE)
  set(_pz_man "${CMAKE_BINARY_DIR}/man")
  # name section component program-file summary
  function(pz_man_page name section component program summary)
    set(out "${_pz_man}/${name}.${section}")
    # Run under its installed name, which help2man takes for the page's.
    add_custom_command(OUTPUT "${out}.gz"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_pz_man}/bin"
      COMMAND ${CMAKE_COMMAND} -E create_symlink "${program}" "${_pz_man}/bin/${name}"
      COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
              ${PZ_HELP2MAN} -N --no-discard-stderr -s ${section} -n "${summary}"
              --version-string=${PROJECT_VERSION} -o "${out}" "${_pz_man}/bin/${name}"
      COMMAND gzip -9nf "${out}"
      DEPENDS ${ARGN}
      VERBATIM)
    install(FILES "${out}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
    set(_pz_man_outputs ${_pz_man_outputs} "${out}.gz" PARENT_SCOPE)
  endfunction()
  set(_pz_man_outputs "")
  pz_man_page(pilot-zarvok 6 game $<TARGET_FILE:pilot-zarvok> "a flying arcade game" pilot-zarvok)
  pz_man_page(pilot-zarvok-local-board 6 game ${PZ_PACKAGING}/pilot-zarvok-local-board
    "play Pilot Zarvok with a leaderboard server on this computer" ${PZ_PACKAGING}/pilot-zarvok-local-board)
  pz_man_page(pilot-zarvok-leaderboard-server 1 server $<TARGET_FILE:leaderboard-server>
    "self-hosted web leaderboard for Pilot Zarvok" leaderboard-server)
  add_custom_target(man_pages ALL DEPENDS ${_pz_man_outputs})
elseif(NOT PZ_SANITIZE)
  message(WARNING "help2man not found: no man pages (scripts/setup installs it)")
endif()

# Debian packages (make package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pilot-zarvok)
set(CPACK_PACKAGE_VENDOR "The Pilot Zarvok developers")
set(CPACK_PACKAGE_CONTACT "${_pz_maintainer}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pilotzarvok.net/")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME pilot-zarvok)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# libcurl4: loaded at run time (dlopen), so shlibdeps cannot see it.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-hosny-amiri, libcurl4")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS pilot-zarvok-leaderboard-server)
set(CPACK_COMPONENT_GAME_DESCRIPTION "flying arcade game
Keep the plane in the air, thread it between the columns, collect coins and
spend them in the shop. Scores can go to a leaderboard server run on this
computer (pilot-zarvok-local-board) or elsewhere.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME pilot-zarvok-leaderboard-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/deb-server/postinst;${CMAKE_BINARY_DIR}/deb-server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "web leaderboard server for Pilot Zarvok
The scores service the game talks to, over SQLite or Redis, as a systemd
service (pilot-zarvok-leaderboard-server.service) on a loopback or public
port. Its codes are read from /etc/pilot-zarvok-leaderboard/codes, readable
by root only and made on first install.")
# CPack wants the maintainer scripts under their Debian names.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/deb-server")
configure_file(${PZ_PACKAGING}/server-postinst "${CMAKE_BINARY_DIR}/deb-server/postinst" COPYONLY)
configure_file(${PZ_PACKAGING}/server-postrm "${CMAKE_BINARY_DIR}/deb-server/postrm" COPYONLY)
include(CPack)
