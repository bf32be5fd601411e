# velunor_shot_compare's exit status: 1 only where a check was made and does not hold, so that a
# script expecting a refusal is not satisfied by a missing or corrupt picture.
#   cmake -DPROGRAM=... -DPNG=<a picture without a VU needle> -DOUT=<scratch folder> -P ShotCompareStatus.cmake
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/corrupt.png "not a picture")
set(missing ${OUT}/missing.png)
file(REMOVE ${missing})
# Each case: the status wanted, then the arguments, | between them.
set(cases
  "0|same|${PNG}|${PNG}"
  "1|differ|${PNG}|${PNG}|0,0,4,4"
  "2|needle|${missing}"
  "2|needle|${OUT}/corrupt.png"
  "2|same|${PNG}|${missing}"
  "2|differ|${OUT}/corrupt.png|${PNG}|0,0,4,4"
  "2|same|${PNG}|${PNG}|--break|nothing"
  "2|frobnicate|${PNG}"
  "3|needle|${PNG}")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" args "${case}")
  list(POP_FRONT args want)
  execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status STREQUAL want)
    list(JOIN args " " shown)
    message(SEND_ERROR "${shown}: exit status ${status}, wanted ${want}")
  endif()
endforeach()
