# Stages the install below STAGE (DESTDIR) and checks that the desktop entry
# starts the installed viewer in the installed pack, and that the pack, the
# icon, the programs, the man pages and the licences are all there.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(root ${STAGE}${PREFIX})

set(entry ${root}/share/applications/tolka.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "no desktop entry installed at ${entry}")
endif()
file(STRINGS ${entry} lines)
foreach(expected "Exec=${PREFIX}/bin/tolka" "Path=${PREFIX}/share/tolka/pack" "Icon=tolka"
                 "Type=Application")
  list(FIND lines "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()

set(required
    bin/tolka bin/tolka-render bin/tolka-snap bin/tolka-play
    share/icons/hicolor/48x48/apps/tolka.png share/icons/hicolor/256x256/apps/tolka.png
    share/icons/hicolor/scalable/apps/tolka.svg share/doc/tolka/changelog.gz
    share/man/man1/tolka.1.gz share/man/man1/tolka-render.1.gz
    share/man/man1/tolka-play.1.gz share/man/man1/tolka-snap.1.gz
    share/doc/tolka/copyright share/doc/tolka/FONTS.md
    share/tolka/pack/ascii/tk-logo.asc share/tolka/pack/ascii/tk-info.asc
    share/tolka/pack/ascii/tk-coast.asc share/tolka/pack/ascii/tk-owl.asc
    share/tolka/pack/ascii/tk-type.asc share/tolka/pack/ascii/tk-tower.asc
    share/tolka/pack/ascii/tk-city.asc share/tolka/pack/ascii/tk-mask.asc
    share/tolka/pack/ascii/tk-greet.asc
    share/tolka/pack/music/brisk/bonus.xm share/tolka/pack/music/brisk/tideline.xm
    share/tolka/pack/music/lumen/aurora.xm share/tolka/pack/music/lumen/starling.xm)
foreach(path ${required})
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB songs ${root}/share/tolka/pack/music/*/*.xm)
list(LENGTH songs count)
if(NOT count EQUAL 18)
  message(FATAL_ERROR "expected 18 installed songs, found ${count}")
endif()
file(REMOVE_RECURSE ${STAGE})
