# A private CUPS server for the printing script, never the machine's: its
# own folder under $WORK, its socket there, and one raw queue, the server's
# default, whose device is a file. A raw queue cannot write to a file
# device, so the queue's driver is a one-line filter that passes the job on.
#
#   cups_start               # CUPS_ENV (the settings a client needs), CUPS_OUT (the queue's file)
#   cups_admin lpadmin ...   # a CUPS command against the private server

CUPSD=/usr/sbin/cupsd

cups_admin() { env $CUPS_ENV "$@"; }

cups_write_config() {
  local dir=$1 user=$2 group=$3
  cat > "$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool
CacheDir $dir/cache
StateDir $dir/run
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/run/printcap
FileDevice Yes
User $user
Group $group
CONF
  cat > "$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel warn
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
}

cups_write_driver() {
  local dir=$1
  printf '#!/bin/sh\nexec cat -- "$6"\n' > "$dir/filter/passthru"
  chmod 755 "$dir/filter/passthru"
  cat > "$dir/passthru.ppd" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*ModelName: "Raw passthrough"
*NickName: "Raw passthrough"
*ShortNickName: "Raw passthrough"
*PCFileName: "PASSTHRU.PPD"
*Manufacturer: "Test"
*Product: "(Passthrough)"
*PSVersion: "(3010) 0"
*cupsFilter: "application/vnd.cups-raw 0 $dir/filter/passthru"
PPD
}

# Waits for cupsd to be gone: it writes its state as it leaves.
cups_stop() {
  [ -n "${CUPS_PID:-}" ] || return 0
  kill "$CUPS_PID" 2>/dev/null || true
  wait "$CUPS_PID" 2>/dev/null || true
  CUPS_PID=""
}

cups_start() {
  [ -x "$CUPSD" ] || e2e_fatal "no $CUPSD: scripts/install-deps installs cups-daemon"
  local dir=$WORK/cups user group
  rm -rf "$dir"
  mkdir -p "$dir"/etc "$dir"/spool "$dir"/cache "$dir"/run "$dir"/log "$dir"/filter "$dir"/out \
    "$dir"/home
  # The filters run as the queue's user, who must reach them and the spool.
  chmod 755 "$WORK" "$dir" "$dir"/filter "$dir"/spool
  chmod 777 "$dir"/out
  if [ "$(id -u)" -eq 0 ]; then user=lp group=lp; else user=$(id -un) group=$(id -gn); fi
  cups_write_config "$dir" "$user" "$group"
  cups_write_driver "$dir"
  setsid "$CUPSD" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >"$dir/log/stdout" 2>&1 &
  CUPS_PID=$!
  trap 'cups_stop; e2e_cleanup' EXIT
  CUPS_ENV="CUPS_SERVER=$dir/cups.sock HOME=$dir/home CUPS_SERVERROOT=$dir/etc"
  CUPS_OUT=$dir/out/rawtest.prn
  e2e_wait test -S "$dir/cups.sock" || e2e_fatal "cupsd did not start: $(cat "$dir"/log/*)"
  cups_admin lpadmin -p rawtest -E -v "file://$CUPS_OUT" -P "$dir/passthru.ppd" 2>/dev/null ||
    e2e_fatal "lpadmin refused the queue: $(cat "$dir/log/error_log")"
  cups_admin lpadmin -d rawtest
}
