# Installs the build into a fresh prefix, checks what a desktop needs is there and valid, and
# starts the installed game headless from another folder with a short script.
#   cmake -DBUILD=... -DWORK=... -DSCRIPT=... -P install_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
set(prefix ${WORK}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORK}/elsewhere TIMEOUT 120)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}${err}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

set(app example.skidline.Skidline)
foreach(file
    bin/skidline
    share/applications/${app}.desktop
    share/metainfo/${app}.metainfo.xml
    share/icons/hicolor/48x48/apps/${app}.png
    share/icons/hicolor/64x64/apps/${app}.png
    share/icons/hicolor/128x128/apps/${app}.png
    share/icons/hicolor/256x256/apps/${app}.png
    share/icons/hicolor/512x512/apps/${app}.png
    share/skidline/assets/Images/car10.png
    share/skidline/assets/sounds/music.mp3
    share/skidline/assets/levels/level1.json
    share/skidline/assets/fonts/cartoon.otf
    share/skidline/screenshots/race.png
    share/skidline/screenshots/tracks.png
    share/doc/skidline/typeface-LICENSE.txt)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS ${prefix}/share/skidline/assets/contact_sheet.png)
  message(FATAL_ERROR "the review contact sheet is installed")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run(${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${app}.desktop)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${app}.metainfo.xml)
endif()

# The installed game finds its assets under the prefix by itself.
run(${prefix}/bin/skidline --version)
run(${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    ${prefix}/bin/skidline --headless --data-dir ${WORK}/data --script ${SCRIPT})
if(NOT EXISTS ${WORK}/data/playerData.txt)
  message(FATAL_ERROR "the installed game did not save its profile")
endif()
