#!/usr/bin/env bash
# Every key the reader acts on, typed into the key probe under two terminal
# types, arrives with the code a PC BIOS gives for it: "X48" is an extended
# key (scan code 48h), "A13" a plain character (code 13).
# screen-256color defines no modified keys and tmux's Home/End differ from
# xterm-256color's entry: the bytes decide, not the entry. Under linux the
# entry's own strings (its ESC Tab is Shift-Tab) are read as well.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# tmux key name, then the code that must arrive. "chars:TEXT" sends TEXT literally
# (in UTF-8: characters above 127 come back as their code page 437 bytes).
KEYS=(
  Up X48 Down X50 Left X4B Right X4D Home X47 End X4F PPage X49 NPage X51
  IC X52 DC X53 F1 X3B F5 X3F F10 X44 BTab X0F
  S-F1 X54 S-F3 X56 S-F5 X58 M-F1 X68
  C-Left X73 C-Right X74 C-Home X77 C-End X75 C-PPage X84 C-NPage X76
  M-c X2E M-C X2E M-x X2D M-q X10 M-1 X78 M-9 X80 M-0 X81
  Tab A9 Enter A13 Escape A27 BSpace A8
  C-s A19 C-q A17 C-c A3 C-l A12 Space A32
  chars:q A113 chars:Q A81 chars:H A72 chars:+ A43 chars:- A45 chars:x A120
  chars:é A130 chars:£ A156
)
# No mouse mode is on and no loop answers the mouse: a report that comes
# anyway, SGR or X10, is passed over whole and the key after it arrives.
KEYS+=("chars:"$'\e[<0;12;5M'"x" A120 "chars:"$'\e[M !!'"y" A121)

# check_term TERM [KEY CODE]...: KEYS and the pairs given for this TERM alone.
check_term() {
  local term=$1 log="$WORK/keys.$1.log" lines=1 i key want got
  local keys=("${KEYS[@]}" "${@:2}")
  e2e_start 25 "env TERM=$term '$BUILD/keyprobe' '$log'"
  e2e_wait_lines "$log" 1 || e2e_fatal "$term: the probe did not start:$(printf '\n')$(e2e_capture)"
  for ((i = 0; i < ${#keys[@]}; i += 2)); do
    key=${keys[i]}
    want=${keys[i + 1]}
    if [[ $key == chars:* ]]; then e2e_chars "${key#chars:}"; else e2e_keys "$key"; fi
    lines=$((lines + 1))
    if e2e_wait_lines "$log" "$lines"; then
      got=$(sed -n "${lines}p" "$log")
    else
      got="(nothing)"
      lines=$(wc -l <"$log")
    fi
    e2e_expect "$got" "$want" "$term: $key"
  done
  e2e_keys C-]
  e2e_wait_text "[exited 0]"
}

check_term xterm-256color M-Tab XA5
check_term screen-256color M-Tab XA5
check_term linux M-Tab X0F
e2e_finish
