#!/usr/bin/env bash
# End to end under a window manager (openbox): the real qbxconf on a small screen under a scale
# factor (1.5 on 1024 x 768 and 2 on 1600 x 1000 are the runs CTest makes), on a display of its own
# with a fresh settings file. Every window the run opens (the main window, the file dialog, a message
# box, the schedule and indicator editors) lies inside the screen with the frame the window manager
# gives it (_NET_FRAME_EXTENTS); the main window's least size (WM_NORMAL_HINTS) fits the screen,
# frame and all, and is the same before and after the user sizes it; the schedule editor's bottom row
# of buttons can be scrolled to and clicked. The menu bar answers the keyboard alone: the first object
# is added by F10 and the arrows' walk through the menus, and F10 or a lone Alt, Down and Enter run
# "Новая База". Usage: qbxconf_wm_e2e.sh <qbxconf> <width> <height>
# <factor>. Starts an X server of its own; exit 77 skips.
set -euo pipefail
exe=$1 screen_w=$2 screen_h=$3 factor=$4
for tool in openbox xdotool xwininfo xprop xwd xwdtopnm pnmcut Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
. "$(dirname "$0")/xsession.sh"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work

# The window manager on the display, once it manages the screen.
start_wm() {
  local end=$((SECONDS + limit))
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    running "$wm" || fail "the window manager did not start: $(cat "$work/openbox.log")"
    ((SECONDS < end)) || fail "the window manager did not start within $limit s"
    sleep 0.1
  done
}

# Screen pixels of a length in the program's pixels, and the program's pixels of screen pixels.
px() { awk -v n="$1" -v f="$factor" 'BEGIN { printf "%d", n * f + 0.5 }'; }
pt() { awk -v n="$1" -v f="$factor" 'BEGIN { printf "%d", n / f }'; }
# Clicks at a point of window $1, in the program's pixels from its top left corner.
click_in() { xdotool mousemove --window "$1" "$(px "$2")" "$(px "$3")" click 1; settle; }
keys() { xdotool key --delay 120 "$@"; settle; }
# Opens the main window's top-level menu whose caption starts at x.
menu() { click_in "$win" "$1" 8; }

# The window's outer rectangle, frame and all, in screen pixels: $ox $oy $ow $oh; and its own
# place and size: $cx $cy $cw $ch. Fails when the window manager tells no frame of it.
outer() {
  local info extents l r t b
  info=$(xwininfo -id "$1")
  cx=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
  cy=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
  cw=$(awk '/^  Width:/ { print $2 }' <<<"$info")
  ch=$(awk '/^  Height:/ { print $2 }' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS)
  [[ $extents == *=* ]] || fail "$2: the window manager tells no frame of it"
  IFS=', ' read -r l r t b <<<"${extents#*= }"
  ox=$((cx - l)) oy=$((cy - t)) ow=$((cw + l + r)) oh=$((ch + t + b))
}
# Fails unless window $1, named $2, lies inside the screen frame and all.
expect_inside() {
  outer "$1" "$2"
  ((ox >= 0 && oy >= 0 && ox + ow <= screen_w && oy + oh <= screen_h)) ||
    fail "$2 at scale $factor: at $ox,$oy ${ow}x$oh with its frame, not inside the ${screen_w}x$screen_h screen"
  echo "  $2: ${ow}x$oh at $ox,$oy with its frame"
}
# The least size window $1 asks of the window manager, "width height".
least() { xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p'; }

# The file dialog that has the focus, checked and answered with a path.
answer_dialog() {
  shown_window "^(Open|Save|Открыть|Сохранить)" || fail "no file dialog"
  settle
  expect_inside "$shown" "the file dialog"
  xdotool type --delay 20 "$1"
  settle
  keys Return
}
# A fingerprint of what a box of window $1 shows: x, y, width, height in the program's pixels.
picture() {
  xwd -id "$1" -silent | xwdtopnm 2>/dev/null |
    pnmcut -left "$(px "$2")" -top "$(px "$3")" -width "$(px "$4")" -height "$(px "$5")" | md5sum
}
# The first message box of the run, checked.
check_box() { expect_inside "$1" "a message box"; }
# The schedule editor of the QBX-520, the first object, through its in-place button: inside the
# screen, and its bottom row reached by scrolling with its bar's arrow: its "Готово" closes it.
open_schedule() {
  click_in "$win" 450 107                    # the QBX-520 in the object list
  first_rows=$(picture "$win" 60 160 300 18) # its first property row
  click_in "$win" 306 176                    # "Расписание": its in-place button …
  click_in "$win" 306 176                    # … pressed
  shown_window "^Изменить расписание:$" || fail "no schedule editor"
  local form=$shown
  settle
  expect_inside "$form" "the schedule editor"
  # The down arrow of its bar, at the bottom right corner, pressed until the bottom shows.
  xdotool mousemove --window "$form" $((cw - 8)) $((ch - 8)) click --repeat 30 --delay 30 1
  settle
  click_in "$form" 496 $(($(pt "$ch") - 21))  # "Готово", in the bottom row
  xdotool search --onlyvisible --name "^Изменить расписание:$" >/dev/null 2>&1 &&
    fail "the schedule editor's bottom row cannot be reached: \"Готово\" did not close it"
  echo "  the schedule editor's bottom row: reached"
}
# The indicator editor of the QBX-570-МЩ3, the second object: inside the screen; closed by the
# window manager's close key.
open_indicator() {
  # The QBX-570-МЩ3: the list cuts its line and shows the whole text in a hint over it, which stays
  # while the mouse does; after a rest longer than the hint's pause, the click on the hint selects the
  # line: the first property row (its identifier) shows neither what it showed nor the QBX-520's.
  local before
  before=$(picture "$win" 60 160 300 18)
  xdotool mousemove --window "$win" "$(px 450)" "$(px 126)"
  settle
  sleep 2
  xdotool click 1
  settle
  local after
  after=$(picture "$win" 60 160 300 18)
  [ "$after" != "$before" ] && [ "$after" != "$first_rows" ] ||
    fail "the click on the QBX-570-МЩ3's line after a rest did not select it: the property rows did not change to its own"
  echo "  the click on a cut object line after a rest: landed"
  click_in "$win" 306 260                    # "Настройка индикации": its in-place button …
  click_in "$win" 306 260                    # … pressed
  shown_window "^Настройка параметров индикатора$" ||
    fail "no indicator editor; the windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  local form=$shown
  settle
  expect_inside "$form" "the indicator editor"
  xdotool windowfocus "$form" key alt+F4
  settle
}

# The menu bar from the keyboard alone: $1 (F10, or Alt pressed and released alone) selects
# "Файл" and Down drops its menu, one more window of the program's; Enter runs "Новая База", whose
# file dialog shows; Escape closes it, and nothing changed.
menu_by_keys() {
  local before
  before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  keys "$1" Down
  (($(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l) > before)) || fail "$1, Down: no menu dropped"
  keys Return
  shown_window "^(Open|Save|Открыть|Сохранить)" || fail "$1, Down, Enter: \"Новая База\" did not run"
  settle
  keys Escape
  xdotool search --onlyvisible --name "^(Open|Save|Открыть|Сохранить)" >/dev/null 2>&1 &&
    fail "Escape did not close the file dialog"
  echo "  $1, Down, Enter: the menu dropped and \"Новая База\" ran"
}
# The walk to the first object by the keys: F10 and Down open "Файл"; Right drops "Объекты" at
# "Добавить Объект", a second Right opens its types, and Down passes "ОБЪЕКТ ПОЛЬЗОВАТЕЛЯ",
# "ЖУРНАЛ СООБЩЕНИЙ" and "QBX-510" to "УО (QBX-520)", which Enter adds (its schedule editor opens next).
add_by_keys() { keys F10 Down Right Right Down Down Down Return; }

echo "scale $factor on ${screen_w}x$screen_h:"
start_x "$screen_w" "$screen_h"
start_wm
mkdir "$work/program"
# A copy of its own, so that its settings file lands in the work folder.
cp "$exe" "$work/program/qbxconf"
QT_SCALE_FACTOR=$factor "$work/program/qbxconf" &
pid=$!
shown_window "Конфигуратор концентраторов" || fail "no main window"
win=$shown
settle
outer "$win" "the main window"
first=$(least "$win") width=$cw height=$ch
[ -n "$first" ] || fail "the main window tells no least size"
read -r least_w least_h <<<"$first"
((least_w + ow - cw <= screen_w && least_h + oh - ch <= screen_h)) ||
  fail "the main window's least size $first does not fit the ${screen_w}x$screen_h screen with its frame"
# The user sizes the window a little smaller, and back.
xdotool windowsize "$win" $((width - 40)) $((height - 40))
settle
[ "$(least "$win")" = "$first" ] || fail "the main window's least size was $first, after a resize $(least "$win")"
xdotool windowsize "$win" "$width" "$height"
settle
expect_inside "$win" "the main window"

menu 12; keys Down Return                    # Файл > Новая База
answer_dialog "$work/program/station.cdb"
add_by_keys                                  # Объекты > Добавить Объект > УО (QBX-520)
dismiss_errors check_box
open_schedule
menu 75; keys Down Right Up Up Up Return     # ... > QBX-570-МЩ3, the submenu's third from the end
dismiss_errors check_box
open_indicator
menu_by_keys F10
menu_by_keys alt
echo "window manager run passed"
