#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A private CUPS server for the printing tests, listening only on a socket in its own folder.
#   cups-server.sh start DIR   starts it with one raw queue "tolvane-test" (the default) whose
#                              backend copies every job into DIR/out; prints the socket path
#   cups-server.sh stop DIR    stops it
set -euo pipefail
action="$1"
dir="$2"
socket="$dir/cups.sock"

case "$action" in
start)
  mkdir -p "$dir"/{bin/backend,spool,cache,state,tmp,log,out,etc}
  ln -sfn /usr/lib/cups/daemon "$dir/bin/daemon"
  ln -sfn /usr/lib/cups/filter "$dir/bin/filter"
  ln -sfn /usr/lib/cups/notifier "$dir/bin/notifier"
  cat > "$dir/bin/backend/tolvanetest" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct tolvanetest "Unknown" "Tolvane test output"'; exit 0; }
cat "${6:-/dev/stdin}" > "${DEVICE_URI#tolvanetest:}/job-$(printf '%06d' "$1").pdf"
BACKEND
  chmod 0700 "$dir/bin/backend/tolvanetest"
  chmod 0755 "$dir/out"
  cat > "$dir/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
DefaultAuthType None
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  cat > "$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
ServerBin $dir/bin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice Yes
Sandboxing Relaxed
CONF
  /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    > "$dir/log/cupsd.out" 2>&1 &
  echo $! > "$dir/cupsd.pid"
  export CUPS_SERVER="$socket"
  for _ in $(seq 1 100); do
    if lpstat -r 2>/dev/null | grep -q "scheduler is running"; then break; fi
    sleep 0.1
  done
  lpstat -r | grep -q "scheduler is running" || { cat "$dir/log/"*; exit 1; }
  lpadmin -p tolvane-test -E -v "tolvanetest:$dir/out" -m raw 2>/dev/null
  lpadmin -d tolvane-test
  echo "$socket"
  ;;
stop)
  if [ -f "$dir/cupsd.pid" ]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    kill -CONT "$(cat "$dir/cupsd.pid")" 2>/dev/null || true # a frozen server ends too
    rm -f "$dir/cupsd.pid"
  fi
  ;;
esac
