#!/usr/bin/env bash
# Points an application folder's copy of the defaults at the local stand-in service: its HTTP address, the FTP
# port of its storage, the TARN port of the background transfer program's result uploads and the speed test's
# accounts (the demo account, whose storage holds the speed test's file; for Aspera the service's Aspera account,
# LocalFarm::asperaUser/asperaPassword, which the run command's ascp stand-in checks).
# Usage: standin-settings.sh <application folder>
# The stand-in's ports come from the environment, with the run command's defaults:
#   KILN_LOCALFARM_PORT (18080, HTTP and the speed test's clean-up), KILN_LOCALFARM_TARN_PORT (18082),
#   KILN_LOCALFARM_FTP_PORT (18021).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ini="$1/data/kiln_default.ini"
port=${KILN_LOCALFARM_PORT:-18080}
tarn_port=${KILN_LOCALFARM_TARN_PORT:-18082}
ftp_port=${KILN_LOCALFARM_FTP_PORT:-18021}
service="http://127.0.0.1:$port"
# The stand-in's demo account (tools/localfarm prints it at start); its storage root is "/studio_demo" and its
# TARN application key "AMF" (TarnStorage::appKey).
python3 "$root/scripts/set-ini.py" "$ini" \
  "kiln.web/server=$service" \
  "kiln.web/update=$service/update/check" \
  "kiln.web/update-info=$service/update/info" \
  "kiln.web/update-subfiles=$service/update/subfiles" \
  "kiln.transfer/ftpport=$ftp_port" \
  "kiln.singletransfer/host=127.0.0.1" \
  "kiln.singletransfer/port=$tarn_port" \
  "kiln.speedtest/ftpuser=demo" \
  "kiln.speedtest/ftppassword=demo123" \
  "kiln.speedtest/asperauser=local" \
  "kiln.speedtest/asperapassword=local-secret" \
  "kiln.speedtest/rootpath=/studio_demo" \
  "kiln.speedtest/appkey=AMF" \
  "kiln.speedtest/tarnport=$tarn_port" \
  "kiln.speedtest/ftpport=$ftp_port" \
  "kiln.speedtest/cleanuphost=127.0.0.1" \
  "kiln.speedtest/cleanupport=$port"
