#!/usr/bin/env bash
# End to end: the real qbxconf on a virtual X display, driven by X input events (xdotool): start,
# make a configuration, add a QBX-520 and type a day of its schedule, store it, store it again from
# the graphic view, pick another day in the date field's calendar and add a zone to its day that
# starts at 0:00, add a QBX-570-МЩ3 and open its indicator editor, add two more objects, save,
# quit; start again, open it, look, quit. The saved file is then read with the program's own
# loader. Usage: qbxconf_e2e.sh <qbxconf> <checkbase> [screenshot.png] (the graphic view goes
# beside it, as <name>-schedule.png). Starts an X server of its own; exit 77 skips.
#
# Each step waits for what it needs (a window shown, the program and the X server done with the
# input before it), never a fixed time: a busy machine only makes the run slower.
set -euo pipefail
exe=$1 check=$2 shot=${3:-}
for tool in xdotool setxkbmap xclip xwd xwdtopnm pnmcut pnmtopng ppmhist Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
screen_w=1400 screen_h=950
. "$(dirname "$0")/xsession.sh"
start_x "$screen_w" "$screen_h"
# A Russian desktop's keyboard: the US layout and the Russian one, Scroll Lock switching between them.
setxkbmap -layout us,ru -option grp:sclk_toggle || fail "the keyboard layouts could not be set"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
# A copy of its own, so that its settings file lands in the work folder.
cp "$exe" "$work/qbxconf"
base=$work/station.cdb

start() {
  "$work/qbxconf" &
  pid=$!
  shown_window "Конфигуратор концентраторов" || fail "no main window"
  win=$shown
  settle
}
# Clicks at a point of the main window (x, y from its top left corner).
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; settle; }
keys() { xdotool key --delay 120 "$@"; settle; }
typed() { xdotool type --delay 60 "$1"; settle; }
# The Russian texts the run types, as the keys that type them on the Russian layout.
declare -A ru_keys=([ВКЛ.]="Cyrillic_VE Cyrillic_KA Cyrillic_EL period"
                    [ОТКЛ.]="Cyrillic_O Cyrillic_TE Cyrillic_KA Cyrillic_EL period"
                    [НЕТ]="Cyrillic_EN Cyrillic_IE Cyrillic_TE")
# Types Russian text as a user does: the layout switched to Russian, a key for each letter, and back.
# (xdotool type would bind a spare key code to each letter for a moment: the program, reading the
# key after the binding changed back, got another letter.)
typed_ru() {
  [ -n "${ru_keys[$1]:-}" ] || fail "no keys known for \"$1\""
  xdotool key ISO_Next_Group
  # shellcheck disable=SC2086
  xdotool key --delay 60 ${ru_keys[$1]}
  xdotool key ISO_Next_Group
  settle
}
# The text of the edit that has the focus, read back through the clipboard: emptied first (copying
# no text leaves it as it was), then all of the edit's text selected and copied.
focus_text() {
  printf "" | xclip -selection clipboard >/dev/null 2>&1
  xdotool key --delay 120 ctrl+a ctrl+c
  settle
  xclip -selection clipboard -o 2>/dev/null || true
}
# Fails unless the edit that has the focus holds $1; $2 names it.
expect_typed() {
  local got
  got=$(focus_text)
  [ "$got" = "$1" ] || fail "$2: \"$1\" typed, \"$got\" shown"
}
# Opens the top-level menu whose caption starts at x.
menu() { click "$1" 8; }
# Types a path into the file dialog that has the focus and accepts it.
answer_dialog() {
  shown_window "^(Open|Save|Открыть|Сохранить)" || fail "no file dialog"
  settle
  xdotool type --delay 20 "$1"
  settle
  keys Return
}
# The schedule editor in $form, once it is on show.
schedule_form() {
  shown_window "^Изменить расписание:$" || fail "no schedule editor"
  form=$shown
}
# Clicks at a point of the schedule editor.
fclick() { xdotool mousemove --window "$form" "$1" "$2" click 1; settle; }
# Types a row of the table: the time's digits, then channel 1 and 2 texts, and presses "Добавить".
schedule_row() {
  fclick 38 115; keys Home; typed "$1"
  expect_typed "${1:0:2}:${1:2:2}" "the time"
  fclick 110 115; keys ctrl+a; typed_ru "$2"
  expect_typed "$2" "channel 1"
  fclick 205 115; keys ctrl+a
  if [ -n "$3" ]; then typed_ru "$3"; fi
  expect_typed "$3" "channel 2"
  fclick 508 143
}
# The day typed into the table, stored, shown in the graphic view, stored again from there.
schedule_round_trip() {
  click 600 82                                 # the QBX-520, the first object
  click 306 156                                # "Расписание": its in-place button …
  click 306 156                                # … pressed
  schedule_form
  settle
  eval "$(xdotool getwindowgeometry --shell "$form")"
  [ "$X,$Y" = "$(((screen_w - 567) / 2)),$(((screen_h - 554) / 2))" ] ||
    fail "the schedule editor is not centred on the screen: $X,$Y"
  schedule_row 0730 "ВКЛ." ""
  schedule_row 1845 "ОТКЛ." "ВКЛ."
  fclick 370 533                               # "Записать"
  fclick 546 12                                # the box that shows the graphic view
  fclick 128 74                                # "Графический"
  if [ -n "$shot" ]; then
    xwd -id "$form" -silent | xwdtopnm 2>/dev/null | pnmtopng > "${shot%.png}-schedule.png"
  fi
  eval "$(xdotool getwindowgeometry --shell "$form")"
  fclick $((WIDTH - 198)) 533                  # "Записать", the bottom row right-aligned
  fclick 40 74                                 # "Табличный"
  schedule_midnight_zone
  fclick 496 533                               # "Готово"
}
# Another day picked in the first date field's drop-down calendar with the mouse: 17 January, a
# Wednesday, in the calendar's fourth week row. Its day starts at 0:00, and a zone is added to
# channel 1 in the graphic view and stored.
schedule_midnight_zone() {
  fclick 119 30                                # ▼ of the first date field
  fclick 73 146                                # 17 in the calendar
  schedule_row 0000 "ВКЛ." "НЕТ"
  schedule_row 1200 "ОТКЛ." "НЕТ"
  fclick 370 533                               # "Записать"
  fclick 128 74                                # "Графический"
  fclick 155 98                                # channel 1's "Добавить зону"
  eval "$(xdotool getwindowgeometry --shell "$form")"
  fclick $((WIDTH - 198)) 533                  # "Записать"
  fclick 40 74                                 # "Табличный"
}
# The indicator editor of the QBX-570-МЩ3, the second object, opens centred on the main window.
indicator_placement() {
  click 600 101                                # the QBX-570-МЩ3
  click 306 240                                # "Настройка индикации": its in-place button …
  click 306 240                                # … pressed
  shown_window "^Настройка параметров индикатора$" || fail "no indicator editor"
  form=$shown
  settle
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local want="$((X + (WIDTH - 690) / 2)),$((Y + (HEIGHT - 360) / 2))"
  eval "$(xdotool getwindowgeometry --shell "$form")"
  [ "$X,$Y" = "$want" ] || fail "the indicator editor is at $X,$Y, not centred on the main window"
  fclick 641 347                               # "Отмена"
}
# Файл > Выход, and the program ends.
quit() {
  menu 12
  xdotool key --delay 120 Up Return
  local end=$((SECONDS + limit))
  while running "$pid"; do
    ((SECONDS < end)) || fail "qbxconf did not end within $limit s"
    sleep 0.1
  done
  reap
  ((status == 0)) || fail "qbxconf ended with $how on Файл > Выход"
}

start
menu 12; keys Down Return                    # Файл > Новая База
answer_dialog "$base"
menu 75; keys Down Right Down Down Down Return # Объекты > Добавить Объект > УО (QBX-520)
dismiss_errors
schedule_round_trip
menu 75; keys Down Right Up Up Up Return     # ... > QBX-570-МЩ3, the submenu's third from the end
dismiss_errors
indicator_placement
menu 75; keys Down Right Return              # Объекты > Добавить Объект > ОБЪЕКТ ПОЛЬЗОВАТЕЛЯ
menu 75; keys Down Right Down Return         # ... > ЖУРНАЛ СООБЩЕНИЙ
dismiss_errors
menu 12; keys Down Down Down Return          # Файл > Сохранить
quit
[ -f "$base" ] || fail "the configuration was not saved"
[ -f "$work/qbxconf.ini" ] || fail "the settings file was not written"

start
menu 12; keys Down Down Return               # Файл > Открыть
answer_dialog "$base"
dismiss_errors
title=$(xdotool getwindowname "$win")
[ "$title" = "Конфигуратор концентраторов QBX-510 - $base" ] || fail "title: $title"
click 600 82                                 # the first object of the list
if [ -n "$shot" ]; then
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" |
    pnmtopng > "$shot"
fi
# A script typed on the "Подпрограммы" page goes with its configuration when another file opens: the
# editor and its status bar are left blank and take no typing.
# The number of colours in a box of the main window: x, y, width, height.
colours() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left $((X + $1)) -top $((Y + $2)) -width "$3" -height "$4" |
    ppmhist -noheader | wc -l
}
editor_text() { colours 150 82 850 300; }   # right of the caret's column
status_text() { colours 90 710 300 18; }
click 565 63                                 # the page "Подпрограммы"
menu 340; keys Down Return                   # Подпрограммы > Создать Новую
shown_window "^Создать новую подпрограмму" || fail "no new-subprogram dialog"
settle
typed "e2e"
keys Tab space                               # "Ok"
click 500 300
typed "push 1"
[ "$(editor_text)" -gt 1 ] && [ "$(status_text)" -gt 1 ] || fail "the new subprogram is not shown"
second=$work/second.cdb
cp "$base" "$second"
menu 12; keys Down Down Return               # Файл > Открыть
answer_dialog "$second"
dismiss_errors
[ "$(xdotool getwindowname "$win")" = "Конфигуратор концентраторов QBX-510 - $second" ] ||
  fail "the second file did not open"
[ "$(editor_text)" = 1 ] || fail "the script of the closed configuration is still shown"
[ "$(status_text)" = 1 ] || fail "the status bar still names the closed configuration's subprogram"
click 500 300
typed "ret"
[ "$(editor_text)" = 1 ] || fail "the editor took typing with no subprogram to hold it"
quit

got=$("$check" "$base")
echo "$got"
# Here-strings, not pipes: grep -q leaves at its first match, and echo, writing line by line, would
# end on a closed pipe and fail the check under pipefail.
grep -q "^ОБЪЕКТ ПОЛЬЗОВАТЕЛЯ" <<<"$got" || fail "the user object is missing"
grep -q "^УО (QBX-520)" <<<"$got" || fail "the QBX-520 is missing"
grep -q "^Контроллер QBX-570-МЩ3" <<<"$got" || fail "the QBX-570-МЩ3 is missing"
[ "$(echo "$got" | grep -vc '^channels\|^schedule')" = 4 ] || fail "four objects expected"
# 17 January (day code 116): 0:00 channel 1 on, the added zone's edge switching it off at 1:20,
# 12:00 off; no two switches of one channel at one minute anywhere.
[ "$(echo "$got" | grep '^schedule 116;' | sort)" = "$(printf 'schedule 116;1;0;0;17;\nschedule 116;2;1;20;1;\nschedule 116;3;12;0;1;')" ] ||
  fail "the day picked in the calendar does not hold the zone added after 0:00"
# 1 January (day code 100): 7:30 channel 1 on; 18:45 channel 1 off and channel 2 on.
[ "$(echo "$got" | grep '^schedule 100;' | sort)" = "$(printf 'schedule 100;1;7;30;17;\nschedule 100;2;18;45;35;')" ] ||
  fail "the schedule did not come back from the graphic view as typed"
grep -qx 'schedule same-minute switches 0' <<<"$got" || fail "a channel switches twice at one minute"
echo "end-to-end run passed"
