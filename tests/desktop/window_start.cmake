# Starts the real window game under a private X server for a few frames with the machine's
# own sound setup (no SDL_AUDIODRIVER) and checks the console: one clean line per fact, none
# of the sound libraries' own noise.
#   cmake -DGAME=... -DASSETS=... -DWORK=... -P window_start.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_AUDIODRIVER --unset=SDL_VIDEODRIVER
          xvfb-run -a -s "-screen 0 1280x720x24"
          ${GAME} --assets ${ASSETS} --data-dir ${WORK} --frames 30
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
set(console "${out}${err}")
message("${console}")
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "the game exited with ${exit_code}")
endif()
foreach(noise "ALSA lib" "Unknown PCM" "sio_open" "couldn't open play stream")
  string(FIND "${console}" "${noise}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the console shows a sound library's own noise: ${noise}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/playerData.txt)
  message(FATAL_ERROR "the game did not save its profile")
endif()
