# Installs the build into PREFIX and checks that the desktop entry starts the
# installed viewer in the installed pack, and that the pack is complete.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry ${PREFIX}/share/applications/tolka.desktop)
file(STRINGS ${entry} lines)
foreach(expected "Exec=${PREFIX}/bin/tolka" "Path=${PREFIX}/share/tolka/pack" "Icon=tolka"
                 "Type=Application")
  list(FIND lines "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()

set(required
    bin/tolka
    share/icons/hicolor/48x48/apps/tolka.png
    share/tolka/pack/ascii/tk-logo.asc share/tolka/pack/ascii/tk-info.asc
    share/tolka/pack/ascii/tk-coast.asc share/tolka/pack/ascii/tk-owl.asc
    share/tolka/pack/ascii/tk-type.asc share/tolka/pack/ascii/tk-tower.asc
    share/tolka/pack/ascii/tk-city.asc share/tolka/pack/ascii/tk-mask.asc
    share/tolka/pack/ascii/tk-greet.asc
    share/tolka/pack/music/brisk/bonus.xm share/tolka/pack/music/brisk/tideline.xm
    share/tolka/pack/music/lumen/aurora.xm share/tolka/pack/music/lumen/starling.xm)
foreach(path ${required})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB songs ${PREFIX}/share/tolka/pack/music/*/*.xm)
list(LENGTH songs count)
if(NOT count EQUAL 18)
  message(FATAL_ERROR "expected 18 installed songs, found ${count}")
endif()
file(REMOVE_RECURSE ${PREFIX})
