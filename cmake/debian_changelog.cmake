# Writes the Debian changelog of the package (changelog.Debian.gz) from the program's own changelog, so
# both tell the same story: every "## <version> · <date>" heading becomes an entry, every "- " item
# (with its indented continuation lines) a "  * " item, the bold marks dropped.
#
#   cmake -DCHANGELOG=ui/shell/updates/changelog.md -DMAINTAINER="Name <address>" -DOUTPUT=out.gz -P this
cmake_minimum_required(VERSION 3.25)

# "Wed, 02 Dec 2026 00:00:00 +0000" for 2026-12-02 (weekday by Sakamoto's method).
function(rfc2822_date year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(names Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR m "${month}")
  math(EXPR d "${day}")
  set(y ${year})
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR index "${m} - 1")
  list(GET offsets ${index} offset)
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${d}) % 7")
  list(GET names ${weekday} name)
  list(GET months ${index} month_name)
  set(${out} "${name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

file(READ "${CHANGELOG}" text)
# Lines as a list: a ';' in the text must not split one.
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(out "")
set(trailer "")
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(REPLACE "**" "" line "${line}")
  if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) .* ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    set(version ${CMAKE_MATCH_1})
    rfc2822_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} date)
    string(APPEND out "${trailer}paceloom (${version}) stable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
  elseif(trailer AND line MATCHES "^- (.*)$")
    string(APPEND out "  * ${CMAKE_MATCH_1}\n")
  elseif(trailer AND line MATCHES "^  +(.*)$")
    string(APPEND out "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(APPEND out "${trailer}")
string(REGEX REPLACE "\n\n$" "\n" out "${out}")

set(plain "${OUTPUT}.txt")
file(WRITE "${plain}" "${out}")
# -n: no name or time stamp in the gzip header, so the same changelog always gives the same bytes.
execute_process(COMMAND gzip -9 -n -c "${plain}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed: ${failed}")
endif()
