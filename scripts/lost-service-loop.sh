#!/usr/bin/env bash
# Loses the service under a running client, round after round, and records how the client takes it.
#
# Each round starts the client with scripts/run-client.sh on its own Xvfb display without a window manager, with a
# fresh private HOME and XDG_RUNTIME_DIR, logs in as demo / demo123, stops the stand-in at a random moment (during
# the log-in, while the window loads, while it is idle, while a scene uploads, while its frames download), keeps it
# down for a random time and starts it again with the same ports and storage. A round ends when the main window is
# back (the client stays), when the client process ends, or at a time limit. It keeps the client's output, the
# logs of the build's log folder, the crash report (log/crash.dmp) and screenshots, and prints one line per round;
# a round whose client ended abnormally or that showed the crash box says so, with the exit status or signal.
#
# Usage: scripts/lost-service-loop.sh [-b release|ci] [-d :71] [-p 19110] [-n rounds] [-s seed] [-o out-dir]
#        [-m moments] [-D min-max] [-w window-manager]
#   -b  the build: release (build/release, as the run command builds it) or ci (build/ci as configured, e.g. with
#       -DKILN_SANITIZE=ON; its sanitizer reports go to the client's stderr)
#   -p  first of four ports: HTTP API, push channel, TARN, FTP
#   -m  the moments to choose from, comma-separated (login,loading,idle,upload,download)
#   -D  the range of the time the stand-in stays down, in seconds (10-120)
#   -w  a window manager to start on the display (none unless given)
# Needs Xvfb, xdotool, xwininfo and import (ImageMagick). The stand-in's storage is the build's, as for the run
# command; the lost-connection detection takes about a minute, so a round takes one to four minutes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

kind=release display=:71 port=19110 rounds=10 seed=$(( $(date +%s) % 32768 )) out="" moments="login,loading,idle"
wm="" downRange=10-120
while getopts "b:d:p:n:s:o:m:D:w:" opt; do
  case $opt in
    b) kind=$OPTARG ;; d) display=$OPTARG ;; p) port=$OPTARG ;; n) rounds=$OPTARG ;; s) seed=$OPTARG ;;
    o) out=$OPTARG ;; m) moments=$OPTARG ;; D) downRange=$OPTARG ;; w) wm=$OPTARG ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
  esac
done
build="$root/build/$kind"
bin="$build/bin"
out=${out:-"$root/build/lost-service-loop/$kind-$(date -u +%Y%m%d-%H%M%S)"}
mkdir -p "$out"
IFS=, read -r -a momentList <<<"$moments"
downMin=${downRange%-*} downMax=${downRange#*-}
RANDOM=$seed
echo "seed $seed, build $kind, display $display, ports $port..$((port + 3)), moments $moments, down ${downMin}-${downMax}s, out $out" | tee "$out/summary.txt"

export DISPLAY=$display
export KILN_LOCALFARM_PORT=$port KILN_LOCALFARM_PUSH_PORT=$((port + 1)) KILN_LOCALFARM_TARN_PORT=$((port + 2))
export KILN_LOCALFARM_FTP_PORT=$((port + 3))
[ "$kind" = release ] || export KILN_CLIENT_BUILD="$build"
# The sanitizer's own SIGSEGV report carries the stack; the client's crash handler still starts the crash box
# after an abort. Leaks are another question than this loop's.
export ASAN_OPTIONS=${ASAN_OPTIONS:-"detect_leaks=0:allow_user_segv_handler=0:abort_on_error=1"}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-"print_stacktrace=1"}

xvfb_pid="" wm_pid="" run_pid="" service_pid=""
stop_pid() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; true; }
cleanup() {
  stop_pid "$service_pid"
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  stop_pid "$wm_pid"
  stop_pid "$xvfb_pid"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if [ -n "$wm" ]; then "$wm" >"$out/wm.log" 2>&1 & wm_pid=$!; fi

# Builds once, so that the run command's own build step finds nothing to do.
if [ "$kind" = release ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKILN_SANITIZE=OFF -DKILN_TESTS=OFF >/dev/null
fi
cmake --build "$build" --parallel 6 --target kiln_render_farm kiln_messagebox_app localfarm >"$out/build.log" 2>&1 ||
  { echo "build failed, see $out/build.log"; exit 1; }

shot() { import -window root "$1" 2>/dev/null; }
# The process name, as the kernel keeps it, is cut to 15 characters.
client_pid() { pgrep -P "$run_pid" -x kiln_render_far | head -1; }
farm_pid() { pgrep -P "$run_pid" -x localfarm | head -1; }
# The sizes of the client's visible windows, one "WxH name" a line.
client_windows() {
  local pid=$1 w
  for w in $(xdotool search --onlyvisible --pid "$pid" --name '' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | awk -v n="$(xdotool getwindowname "$w" 2>/dev/null)" \
      '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h " " n}'
  done
}
crash_box_shown() { xdotool search --onlyvisible --name '^app crash$' >/dev/null 2>&1; }
main_window_shown() { client_windows "$1" | awk '{split($1, s, "x"); if (s[1] >= 1000) f=1} END {exit !f}'; }
# Waits up to $2 seconds for the condition $1 (a function taking the client's pid); fails when the client ends.
wait_for() {
  local what=$1 limit=$2 pid
  for _ in $(seq 1 $((limit * 5))); do
    pid=$(client_pid)
    [ -z "$pid" ] && return 1
    $what "$pid" && return 0
    sleep 0.2
  done
  return 1
}
login_shown() { client_windows "$1" | grep -q .; }
start_service() {
  echo "=== localfarm restarted by the loop $(date -u '+%H:%M:%S')" >>"$bin/log/localfarm.log"
  "$bin/localfarm" --port "$port" --push-port "$KILN_LOCALFARM_PUSH_PORT" --tarn-port "$KILN_LOCALFARM_TARN_PORT" \
    --ftp-port "$KILN_LOCALFARM_FTP_PORT" --storage "$build/localfarm-storage" >>"$bin/log/localfarm.log" 2>&1 &
  service_pid=$!
}
stop_service() {
  local pid=${service_pid:-$(farm_pid)}
  [ -n "$pid" ] || pid=$(farm_pid)
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  service_pid=""
}
log_in() {
  xdotool mousemove 818 447 click 1 sleep 0.2 key ctrl+a type demo
  xdotool mousemove 818 497 click 1 sleep 0.2 key ctrl+a type demo123
}
# Where the moment's scene comes from: a sample passed on the command line is analysed, uploaded and, once the
# stand-in rendered it, downloaded.
sample="$root/tools/analysers/samples/interior.max"

crashes=0 abnormal=0 back=0
for round in $(seq 1 "$rounds"); do
  dir="$out/round-$round"
  mkdir -p "$dir/home" "$dir/run"
  chmod 0700 "$dir/home" "$dir/run"
  moment=${momentList[$((RANDOM % ${#momentList[@]}))]}
  down=$((downMin + RANDOM % (downMax - downMin + 1)))
  extra=$((RANDOM % 20))
  rm -f "$bin/log/crash.dmp"
  for f in "$bin"/log/*.log; do [ -f "$f" ] && : >"$f"; done
  args=()
  case $moment in upload | download) args=("$sample") ;; esac
  HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" bash "$root/scripts/run-client.sh" "${args[@]}" \
    >"$dir/client.out" 2>"$dir/client.err" &
  run_pid=$!
  started=$(date +%s)
  note=""
  for _ in $(seq 1 300); do [ -n "$(client_pid)" ] && break; sleep 0.2; done
  if ! wait_for login_shown 60; then note="no log-in window"; fi
  sleep 1
  [ -z "$note" ] && log_in
  case $moment in
    login) xdotool mousemove 818 577 click 1; sleep "0.$((RANDOM % 10))"; stop_service ;;
    loading) xdotool mousemove 818 577 click 1; sleep "$((1 + RANDOM % 3)).$((RANDOM % 10))"; stop_service ;;
    idle)
      xdotool mousemove 818 577 click 1
      wait_for main_window_shown 90 || note="no main window"
      sleep "$extra"
      stop_service ;;
    upload | download)
      xdotool mousemove 818 577 click 1
      wait_for main_window_shown 90 || note="no main window"
      # The project prompt takes the first project: Enter chooses it.
      sleep 3
      xdotool key Return
      if [ "$moment" = upload ]; then
        sleep "$((2 + RANDOM % 5))"
      else
        for _ in $(seq 1 120); do
          grep -q "download" "$bin/log/kiln_download.log" 2>/dev/null && break
          sleep 0.5
        done
      fi
      stop_service ;;
  esac
  stopped=$(date +%s)
  shot "$dir/service-stopped.png"
  # Down for $down seconds, looking for the crash box meanwhile.
  while [ $(($(date +%s) - stopped)) -lt "$down" ]; do
    if crash_box_shown; then
      [ -f "$dir/crash-box.png" ] || shot "$dir/crash-box.png"
    fi
    sleep 0.5
  done
  shot "$dir/down-${down}s.png"
  start_service
  restarted=$(date +%s)
  # Back: the main window shows 40 s after the restart (a loss noticed only after the restart has ended its pass
  # by then, and the next pass has brought the window back), or the client ended.
  outcome="limit"
  while [ $(($(date +%s) - restarted)) -lt 150 ]; do
    pid=$(client_pid)
    if crash_box_shown && [ ! -f "$dir/crash-box.png" ]; then shot "$dir/crash-box.png"; fi
    if [ -z "$pid" ]; then outcome="ended"; break; fi
    if [ $(($(date +%s) - restarted)) -ge 40 ] && main_window_shown "$pid"; then outcome="back"; break; fi
    sleep 0.5
  done
  sleep 2
  shot "$dir/end-$outcome.png"
  crash_box_shown && { [ -f "$dir/crash-box.png" ] || shot "$dir/crash-box.png"; }
  status=""
  if [ "$outcome" != ended ]; then
    [ -n "$(client_pid)" ] && kill "$(client_pid)"
  fi
  wait "$run_pid" 2>/dev/null
  status=$?
  # The run command passes on the client's status; 128+N is the signal N.
  [ "$outcome" = ended ] || status="$status (stopped by the loop)"
  stop_pid "$service_pid"
  service_pid=""
  cp "$bin"/log/*.log "$dir/" 2>/dev/null
  [ -f "$bin/log/crash.dmp" ] && cp "$bin/log/crash.dmp" "$dir/"
  box=no
  if [ -f "$dir/crash-box.png" ] || [ -f "$dir/crash.dmp" ]; then box=yes; crashes=$((crashes + 1)); fi
  # Close a crash box left on the display.
  for w in $(xdotool search --name '^app crash$' 2>/dev/null); do
    box_pid=$(xdotool getwindowpid "$w" 2>/dev/null)
    [ -n "$box_pid" ] && kill "$box_pid" 2>/dev/null
  done
  sanitizer=$(grep -m1 -E "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer" "$dir/client.err")
  [ "$outcome" = back ] && back=$((back + 1))
  [ "$outcome" = ended ] && abnormal=$((abnormal + 1))
  line="round $round: moment $moment (+${extra}s), down ${down}s, outcome $outcome after" 
  line="$line $((restarted - started))s+$(($(date +%s) - restarted))s, status $status, crash box $box"
  # The launcher's warning at each wait for the service, in a pass after a lost connection.
  line="$line, waits $(grep -c "the service cannot be reached" "$dir/client.err")"
  [ -n "$note" ] && line="$line, $note"
  [ -n "$sanitizer" ] && line="$line, sanitizer: $sanitizer"
  echo "$line" | tee -a "$out/summary.txt"
  sleep 1
done
echo "rounds $rounds: back $back, client ended $abnormal, crash box $crashes" | tee -a "$out/summary.txt"
