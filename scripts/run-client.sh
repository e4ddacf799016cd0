#!/usr/bin/env bash
# Installs what is needed, builds the client, starts the local stand-in service on 127.0.0.1 and runs the client
# against it. Stops the service when the client ends; stops before the client starts when the service cannot
# listen (another program, such as a stand-in started by hand, holds one of its ports).
#
# Ports of the stand-in, from the environment (defaults in brackets): KILN_LOCALFARM_PORT (18080: HTTP API,
# update endpoints, the speed test's clean-up), KILN_LOCALFARM_PUSH_PORT (18081: push channel),
# KILN_LOCALFARM_TARN_PORT (18082: TARN storage over UDT), KILN_LOCALFARM_FTP_PORT (18021: FTP storage).
# KILN_CLIENT_BUILD names another build folder to run, built as it is configured (for example a sanitizer build),
# with its copy of the defaults pointed at the stand-in while the client runs; without it build/release runs.
# KILN_LOCALFARM_STRICT=1 starts the stand-in in its strict mode (localfarm --strict), whose answers carry only what
# the service's replies name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KILN_CLIENT_BUILD:-$root/build/release}"
export KILN_LOCALFARM_PORT=${KILN_LOCALFARM_PORT:-18080}
export KILN_LOCALFARM_PUSH_PORT=${KILN_LOCALFARM_PUSH_PORT:-18081}
export KILN_LOCALFARM_TARN_PORT=${KILN_LOCALFARM_TARN_PORT:-18082}
export KILN_LOCALFARM_FTP_PORT=${KILN_LOCALFARM_FTP_PORT:-18021}
port=$KILN_LOCALFARM_PORT

bash "$root/scripts/install-deps.sh"
[ -n "${KILN_CLIENT_BUILD:-}" ] ||
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKILN_SANITIZE=OFF -DKILN_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
bin="$build/bin"

# A machine where the analyser stand-ins look installed (3ds Max, Maya, Cinema 4D through the entries file;
# Houdini and Clarisse through the client's DCC cache), for the client only.
export KILN_INSTALLED_APPS_FILE
KILN_INSTALLED_APPS_FILE=$(bash "$root/scripts/standin-apps.sh" "$bin/analysers" "$build/standin-apps" \
  "$bin/data/kiln_renderpath.ini")
# Those installations are the user's own: the plug-in installer copies into them without a password prompt.
export KILN_ELEVATION_PROGRAM=/usr/bin/env
# The machine-wide folder that the plug-in installer fills at log-in stays inside the build.
export KILN_COMMON_APPDATA="$build/common-appdata"
mkdir -p "$KILN_COMMON_APPDATA"
# The build's copy of the defaults names the stand-in's address, FTP port and the speed test's account; its own
# copy step puts the repository's file back whenever that changes.
bash "$root/scripts/standin-settings.sh" "$bin"
# The stand-in's storage (TARN, FTP, the Aspera stand-in) is kept in the build between runs.
storage="$build/localfarm-storage"
mkdir -p "$storage"
# The regions' Aspera line is served by the client's ascp stand-in: the stand-in's storage root (the users' folders
# below it, as over TARN and FTP) and the Aspera account the service hands out (LocalFarm::asperaPassword).
export KILN_ASCP_ROOT="$storage/storage"
export KILN_ASCP_PASSWORD=local-secret

service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  # Another build folder gets its own copy of the defaults back, which its tests read.
  [ -z "${KILN_CLIENT_BUILD:-}" ] || cp "$root/data/kiln_default.ini" "$bin/data/kiln_default.ini" || true
}
trap cleanup EXIT

if [ -x "$bin/localfarm" ]; then
  # The service's own output goes to its log, so that the console shows the client's; each run adds to it after
  # a line of its own, so that an earlier run's log is kept.
  mkdir -p "$bin/log"
  log="$bin/log/localfarm.log"
  echo "=== localfarm started $(date -u '+%Y-%m-%d %H:%M:%S UTC') on port $port" >>"$log"
  from=$(wc -l <"$log")
  strict=()
  mode=""
  if [ "${KILN_LOCALFARM_STRICT:-}" = 1 ]; then
    strict=(--strict)
    mode=" in strict mode"
  fi
  "$bin/localfarm" --port "$port" --push-port "$KILN_LOCALFARM_PUSH_PORT" --tarn-port "$KILN_LOCALFARM_TARN_PORT" \
    --ftp-port "$KILN_LOCALFARM_FTP_PORT" --storage "$storage" ${strict[@]+"${strict[@]}"} >>"$log" 2>&1 &
  service_pid=$!
  # The client asks the service at start. The service says it listens once every port is its own; a port held by
  # another program (a stand-in started by hand, another run command) ends it at once, and the client must not
  # start against that other program.
  listening=""
  for _ in $(seq 1 200); do
    if awk -v from="$from" 'NR > from && /^localfarm listening on / {found = 1} END {exit !found}' "$log"; then
      listening=1
      break
    fi
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$listening" ]; then
    kill "$service_pid" 2>/dev/null || true
    status=0
    wait "$service_pid" || status=$?
    service_pid=""
    echo "The local stand-in service did not start (exit status $status):" >&2
    awk -v from="$from" 'NR > from && /^localfarm: /' "$log" >&2
    echo "Another program holds one of its ports (a stand-in started by hand, another run command): stop it, or" \
      "give this run other ports (KILN_LOCALFARM_PORT, _PUSH_PORT, _TARN_PORT, _FTP_PORT). Its log: $log" >&2
    exit 1
  fi
  echo "Local stand-in service$mode on http://127.0.0.1:$port (pid $service_pid, log $log);" \
    "log in with demo / demo123"
fi

if [ -x "$bin/kiln_render_farm" ]; then
  "$bin/kiln_render_farm" "$@"
else
  echo "The main program is not built yet. Built so far, in $bin:"
  find "$bin" -maxdepth 1 -type f \( -perm -u+x -o -name '*.so' \) -printf '  %f\n' | sort
  if [ -n "$service_pid" ]; then
    echo "The stand-in service runs until you press Ctrl+C."
    wait "$service_pid"
  fi
fi
