#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command while the screen reader Orca runs, on the accessibility bus that with-atspi.sh
# has started. Orca's log of what it says is $ORCA_TRANSCRIPT ("SPEECH OUTPUT" lines); its
# speech goes through speech-dispatcher to a module that writes each sentence to $ORCA_SPOKEN
# instead of a sound card. Both stay in $ORCA_KEEP, when set, for a person to read.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
home="$(mktemp -d)"
orca=""
finish() {
  if [ -n "$orca" ]; then
    # Orca ends on SIGTERM, but its shutdown can hang waiting on speech; it is not waited for long.
    kill "$orca" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$orca" 2>/dev/null || true
  fi
  pkill -u "$(id -u)" -f "speech-dispatcher.*$home" 2>/dev/null || true
  if [ -n "${ORCA_KEEP:-}" ]; then
    mkdir -p "$ORCA_KEEP" && cp "$ORCA_TRANSCRIPT" "$ORCA_SPOKEN" "$ORCA_KEEP/" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap finish EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
export XDG_CACHE_HOME="$home/cache"
export ORCA_TRANSCRIPT="$home/orca-debug.txt" ORCA_SPOKEN="$home/spoken.txt"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
: >"$ORCA_SPOKEN"
# No sound card: ALSA's default device takes the sound and drops it.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AddModule "transcript" "sd_generic" "transcript.conf"
DefaultModule transcript
LanguageDefaultModule "en" "transcript"
AudioOutputMethod "alsa"
CONF
# The module hands each sentence to this command as $DATA.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/transcript.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $ORCA_SPOKEN"
AddVoice "en" "MALE1" "transcript"
GenericLanguage "en" "en" "utf-8"
CONF
/usr/bin/python3 "$here/orca-logged.py" --replace --debug-file "$ORCA_TRANSCRIPT" >/dev/null 2>&1 &
orca=$!
for _ in $(seq 1 200); do
  grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_TRANSCRIPT" 2>/dev/null && break
  sleep 0.1
done
"$@"
