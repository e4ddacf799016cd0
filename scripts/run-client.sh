#!/usr/bin/env bash
# Installs what is needed, builds the client, starts the local stand-in service on 127.0.0.1 and runs the client
# against it. Stops the service when the client ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
port=18080
push_port=18081
ftp_port=18021

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKILN_SANITIZE=OFF -DKILN_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
bin="$build/bin"

# A machine where the analyser stand-ins look installed (3ds Max, Maya), for the client only.
export KILN_INSTALLED_APPS_FILE
KILN_INSTALLED_APPS_FILE=$(bash "$root/scripts/standin-apps.sh" "$bin/analysers" "$build/standin-apps")
# FTP tasks go to the stand-in's FTP storage: the port into the build's copy of the defaults, whose own copy
# step puts the repository's file back whenever that changes.
sed -i '/^\[kiln\.transfer\]/,/^\[/ s/^ftpport=.*/ftpport='"$ftp_port"'/' "$bin/data/kiln_default.ini"
# The Aspera stand-in copies to and from the service's storage, kept in the build between runs.
storage="$build/localfarm-storage"
mkdir -p "$storage"
export KILN_ASCP_ROOT="$storage/storage"

service_pid=""
cleanup() { [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -x "$bin/localfarm" ]; then
  "$bin/localfarm" --port "$port" --push-port "$push_port" --ftp-port "$ftp_port" --storage "$storage" &
  service_pid=$!
  # The client asks the service at start: wait until it answers.
  for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "Local stand-in service on http://127.0.0.1:$port (pid $service_pid); log in with demo / demo123"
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
