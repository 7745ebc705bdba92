#!/usr/bin/env bash
# Speed and memory of varno at scale, measured against a floor.
#
#   bench/scale_bench.sh [--sizes 1000,10000,100000] [--cases all,golded,groups,menu]
#                        [--binary build/varno] [--timeout 120] [--keep]
#                        [--generate DIR]
#
# For each case and size it generates a SQUISH.CFG (and the files it names) in a
# scratch folder under ${TMPDIR:-/tmp}, then runs varno and the floor alternately,
# three times each, every varno run on a fresh copy of the inputs. The floor is
# mawk copying every input line (SQUISH.CFG, and FIDONET.NA where the case has
# one) to four files, plus a copy of the menu file in the menu case: the cost of
# merely reading the input and writing output of that order. Cases:
#   all     every output but the menu: MSGAREA.CTL, AREAS.BBS, MAX.CTL, the three
#           editor configurations (merged), an echo list and a batch file
#   golded  the same areas, GOLDED.CFG only
#   groups  the same areas in 20 groups that alternate area by area, MSGAREA.CTL
#           only: stresses numbering
#   menu    a 48-screen menu (levels Normal, Worthy, Sysop x key subsets of 1234)
# It prints best-of-3 wall times, their ratio, varno's peak RSS and, per case,
# how the RSS grows from the smallest to the largest size. Then it times a menu
# whose template body line holds 2,500 and 20,000 %n tokens over five areas
# (linear expansion gives a ratio near 8).
#
# Every run goes through /usr/bin/time (for the RSS) and timeout, floor included,
# so both carry the same launch cost. A varno run that exceeds --timeout seconds
# (0: no limit) shows as "timeout" and the larger sizes of that case are skipped.
# --generate DIR only writes the inputs, one folder per case and size
# (DIR/all-100000, ...), and runs nothing: inputs to profile varno on.
# A benchmark, not a test: it reports figures and never fails on a slow machine.
set -euo pipefail

usage() {
  sed -n '4,6p' "$0" | sed 's/^# \{0,3\}//'
  exit "${1:-0}"
}
die() {
  echo "scale_bench: $*" >&2
  exit 2
}

repo="$(cd "$(dirname "$0")/.." && pwd)"
sizes="1000,10000,100000"
cases="all,golded,groups,menu"
binary=""
limit=120
keep=0
generate_into=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes | --cases | --binary | --timeout | --generate)
      [ $# -ge 2 ] && [ -n "$2" ] || die "$1 needs a value (see --help)"
      case "$1" in
        --generate) generate_into="$2" ;;
        --sizes) sizes="$2" ;;
        --cases) cases="$2" ;;
        --binary) binary="$2" ;;
        --timeout) limit="$2" ;;
      esac
      shift 2 ;;
    --sizes=* | --cases=* | --binary=* | --timeout=* | --generate=*)
      set -- "${1%%=*}" "${1#*=}" "${@:2}" ;;
    --keep) keep=1; shift ;;
    -h | --help) usage 0 ;;
    *) die "unknown argument '$1' (see --help)" ;;
  esac
done

IFS=, read -r -a size_list <<< "$sizes"
[ ${#size_list[@]} -gt 0 ] || die "--sizes is empty"
for n in "${size_list[@]}"; do
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -ge 10 ] && [ "$n" -le 1000000 ] ||
    die "bad size '$n': sizes are whole numbers of areas from 10 to 1000000, comma-separated"
done
IFS=, read -r -a case_list <<< "$cases"
[ ${#case_list[@]} -gt 0 ] || die "--cases is empty"
for c in "${case_list[@]}"; do
  case "$c" in all | golded | groups | menu) ;; *) die "bad case '$c': choose among all,golded,groups,menu" ;; esac
done
[[ "$limit" =~ ^[0-9]+$ ]] || die "bad --timeout '$limit': a whole number of seconds (0 for none)"

if [ -n "$generate_into" ]; then
  :
elif [ -z "$binary" ]; then
  binary="$repo/build/varno"
  if [ ! -x "$binary" ]; then
    echo "Building varno (./scripts/build.sh)..."
    "$repo/scripts/build.sh" >/dev/null
  fi
fi
[ -n "$generate_into" ] || { [ -x "$binary" ] && [ -f "$binary" ]; } || die "no executable varno at '$binary'"
[ -n "$generate_into" ] || binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"

missing=()
command -v mawk >/dev/null || missing+=(mawk)
[ -x /usr/bin/time ] || missing+=(time)
command -v timeout >/dev/null || missing+=(coreutils)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}..."
  apt-get update >/dev/null && apt-get install -y "${missing[@]}" >/dev/null
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/varno-scale-bench-XXXXXX")"
trap 'if [ "$keep" = 1 ]; then echo "(Scratch files kept in $scratch.)"; else rm -rf "$scratch"; fi' EXIT

# ---------------------------------------------------------------- generation

# SQUISH.CFG of case $2 with $3 areas into folder $1. The area lines are the same
# in every case: a netmail, a bad-message and two local areas, then echo areas
# with unique tags in the styles SU.GENERAL.1234 and FIDO_SYSOP_1234; one echo in
# 250 is pass-through, one in 100 carries a MAXOPT line. Outside the groups case
# the areas come in groups of 5,000 (E0, E1, ...), each numbered E001, E002 ...
write_squish_cfg() {
  mawk -v kind="$2" -v n="$3" '
  function out(s) { print s }
  function tag(i) {
    if (i % 3 == 0) return pre[i % 7] "_" word[int(i / 7) % 12] "_" i
    return pre[i % 7] "." word[int(i / 7) % 12] "." i
  }
  function area(line, i,   keys, k, bit) {
    # A prefix holds 9999 numbers: a large system groups its areas in blocks.
    # (Letters, not G1..G20: the names of G1 would run into those of G10..G19.)
    if (kind == "groups") out(";MAXGROUP " substr("ABCDFGHJKLMNPQRSTVWZ", i % 20 + 1, 1))
    else if (i % 5000 == 1) out(";MAXGROUP E" int(i / 5000))
    out(line)
    if (kind == "menu") {
      keys = ""; k = int(i / 3) % 16
      for (bit = 0; bit < 4; bit++) if (int(k / 2 ^ bit) % 2) keys = keys (bit + 1)
      out(";MAXOPT         MsgAccess " level[i % 3] (keys == "" ? "" : "/" keys))
    }
  }
  BEGIN {
    split("SU RU N5020 R50 XSU OS2 FIDO", p, " "); for (j = 1; j <= 7; j++) pre[j - 1] = p[j]
    split("GENERAL SYSOP LINUX HUMOR TALK FILES COMP NEWS BBS MUSIC AUTO HAM", w, " ")
    for (j = 1; j <= 12; j++) word[j - 1] = w[j]
    level[0] = "Normal"; level[1] = "Worthy"; level[2] = "Sysop"
    out("; SQUISH.CFG of a large hub, with varno'"'"'s directives behind \";\"")
    out("Address         2:5020/1234")
    out("Address         2:5020/1234.1")
    out("Address         1:249/128@fidonet")
    out("NetFile         /var/max/spool/inbound")
    out("Outbound        /var/max/spool/outbound")
    out("LogFile         /var/max/log/squish.log")
    out("Duplicates      10000")
    out("Origin          The Sysop'"'"'s Cave - Moscow, +7-495-555-0199")
    if (kind == "all") {
      out(";MSGAREACTL     MSGAREA.CTL")
      out(";AREASBBSFILE   AREAS.BBS")
      out(";MAXCTLFILE     MAX.CTL")
      out(";TIMEDCFG       TIMED.CFG")
      out(";MSGEDCFG       MSGED.CFG")
      out(";GOLDEDCFG      GOLDED.CFG")
      out(";FIDONA         FIDONET.NA")
      out(";BATFILE        ECHOES.TXT E *P-M %n %t %i")
    } else if (kind == "golded") {
      out(";GOLDEDCFG      GOLDED.CFG")
    } else if (kind == "groups") {
      out(";MSGAREACTL     MSGAREA.CTL")
    } else if (kind == "menu") {
      out(";BBSFILE        MSGAREA.BBS MENU.TPL")
    }
    out(";MAXALL")
    out(";MAXDEF         MsgAccess Normal")
    out("")
    area("NetArea         NETMAIL         /var/max/msg/net      -$", 1)
    out(";MAXOPT         Private Only")
    area("BadArea         BAD_MSGS        /var/max/msg/bad      -$", 2)
    out(";MAXNOT")
    area("LocalArea       SYSOP_LOCAL     /var/max/msg/local    -$", 3)
    area("LocalArea       LOCAL_NEWS      /var/max/msg/news     -$", 4)
    for (i = 5; i <= n; i++) {
      opt = (i % 250 == 0) ? "-0" : (i % 5 == 1) ? "-$ -$m500" : (i % 5 == 2) ? "-$ -$d30" : "-$"
      if (i % 500 == 7) opt = opt " -p2:5020/1234.1"
      links = "2:5020/1"
      for (j = 1; j <= i % 4; j++) links = links " 2:5020/" (j * 37 + i % 89)
      area(sprintf("EchoArea        %-22s /var/max/msg/e%06d  %s %s", tag(i), i, opt, links), i)
      if (i % 100 == 50) out(";MAXOPT         Style Quote")
      if (i % 100 == 99) out(";MAXOPT         Public and Private")
    }
  }' > "$1/SQUISH.CFG"
}

# FIDONET.NA for the echo tags of write_squish_cfg: nine tags in ten, with a
# comment block every 500 lines and a few tags this system does not carry,
# sorted by tag as real echo lists are (SQUISH.CFG is in another order).
write_fidonet_na() {
  echo ";"
  echo "; FIDONET.NA - echo list of the zone"
  echo ";"
  mawk -v n="$1" '
  function tag(i) {
    if (i % 3 == 0) return pre[i % 7] "_" word[int(i / 7) % 12] "_" i
    return pre[i % 7] "." word[int(i / 7) % 12] "." i
  }
  BEGIN {
    split("SU RU N5020 R50 XSU OS2 FIDO", p, " "); for (j = 1; j <= 7; j++) pre[j - 1] = p[j]
    split("GENERAL SYSOP LINUX HUMOR TALK FILES COMP NEWS BBS MUSIC AUTO HAM", w, " ")
    for (j = 1; j <= 12; j++) { word[j - 1] = w[j]; topic[j - 1] = tolower(w[j]) }
    for (i = 5; i <= n; i++) {
      if (i % 10 == 7) continue
      d = "Talks on " topic[int(i / 7) % 12] " in the " pre[i % 7] " net, conference " i
      if (i % 400 == 3) d = d " (\"moderated\")"
      printf "%-28s %s\n", tag(i), d
      if (i % 1000 == 11) printf "%-28s %s\n", "GONE.ECHO." i, "An echo nobody carries any more"
    }
  }' | LC_ALL=C sort | mawk '
  NR % 500 == 0 { print "%"; print "% --- section " NR / 500 " ---"; print "%" }
  { print }'
}

write_merged_inputs() {
  cat > "$1/MAX.CTL" <<'EOF'
% MAX.CTL - main control file of the BBS (excerpt)
System Section
        Name            The Sysop's Cave
        SysOp           Ivan Petrov
End System Section
Matrix and EchoMail Section
        Address         2:5020/9999
        Nodelist Version 7
End Matrix and EchoMail Section
EOF
  cat > "$1/TIMED.CFG" <<'EOF'
; TIMED.CFG - the sysop's editor
Name Ivan Petrov
Address 2:5020/9999
EchoArea "An echo dropped long ago" OLDECHO /var/max/msg/oldecho -$
Editor joe
EOF
  cat > "$1/MSGED.CFG" <<'EOF'
; MSGED.CFG - the sysop's editor
Name Ivan Petrov
Address 2:5020/9999
Squish e "An echo dropped long ago" /var/max/msg/oldecho OLDECHO
Quote "> "
EOF
  cat > "$1/GOLDED.CFG" <<'EOF'
; GOLDED.CFG - the sysop's message reader
Username Ivan Petrov
Address 2:5020/9999
AreaDef EMAIL "Private mail" 0 Net Squish /var/max/msg/email
AREA OLDECHO "An echo dropped long ago" ME /var/max/msg/oldecho
ViewHidden Yes
EOF
}

write_menu_template() {
  cat > "$1/MENU.TPL" <<'EOF'
[cls][white]  Message areas of [lightcyan]The Sysop's Cave
[yellow]  -----------------------------------------------------------------
[lightgreen]  %n--- [white]%T-------------- [lightcyan]%i-------------------
[yellow]  -----------------------------------------------------------------
[white]  Type an area number, or press [lightcyan]ENTER[white] to go back.
EOF
}

# Generates case $2 with $3 areas into folder $1.
generate() {
  mkdir -p "$1"
  write_squish_cfg "$1" "$2" "$3"
  case "$2" in
    all) write_merged_inputs "$1"; write_fidonet_na "$3" > "$1/FIDONET.NA" ;;
    golded) write_merged_inputs "$1" ;;
    menu) write_menu_template "$1" ;;
  esac
}

if [ -n "$generate_into" ]; then
  for c in "${case_list[@]}"; do
    for n in "${size_list[@]}"; do
      generate "$generate_into/$c-$n" "$c" "$n"
      echo "$generate_into/$c-$n"
    done
  done
  exit 0
fi

# ---------------------------------------------------------------- measuring

# Runs "$@" in folder $1 under /usr/bin/time and timeout, console to $1.log.
# Sets elapsed (seconds), rss (KB) and status.
timed_run() {
  local folder="$1" start end
  shift
  local guard=()
  [ "$limit" -gt 0 ] && guard=(timeout -k 5 "$limit")
  cd "$folder"
  start=${EPOCHREALTIME/./}
  status=0
  /usr/bin/time -f %M -o "$folder.rss" "${guard[@]}" "$@" > "$folder.log" 2>&1 || status=$?
  end=${EPOCHREALTIME/./}
  cd "$scratch"
  elapsed=$(mawk -v t=$((end - start)) 'BEGIN { printf "%.4f", t / 1e6 }')
  rss=$(tail -n 1 "$folder.rss")
  [[ "$rss" =~ ^[0-9]+$ ]] || rss=0
}

best() { printf '%s\n' "$@" | sort -g | head -n 1; }
# a/b with $3 decimals (default 1).
ratio() { mawk -v a="$1" -v b="$2" -v d="${3:-1}" 'BEGIN { if (b > 0) printf "%." d "f", a / b; else print "-" }'; }
mb() { mawk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

fresh_copy() {
  rm -rf "$2"
  cp -R "$1" "$2"
}

floor_script='{ print > "F1.OUT"; print > "F2.OUT"; print > "F3.OUT"; print > "F4.OUT" }'

# The menu case must give 3 levels and keys 1234: 48 screens and the footer.
check_menu() {
  local privs screens
  privs=$(grep -ao 'Privs are : [A-Z]*  *Keys are : [0-9A-X]*' "$1.log" | head -n 1 || true)
  screens=$(grep -ao '\[/!' "$1/MSGAREA.BBS" 2>/dev/null | wc -l)
  if [[ "$privs" =~ Privs\ are\ :\ [A-Z]{3}\ +Keys\ are\ :\ 1234$ ]] && [ "$screens" = 49 ] &&
    grep -aq '\[/!footer\]' "$1/MSGAREA.BBS"; then
    echo "  menu check ($2 areas): \"$privs\", $((screens - 1)) screens + footer: ok"
  else
    echo "  menu check ($2 areas): NOT as expected: \"${privs:-no Privs line}\", $screens labels" \
      "(want 3 levels, keys 1234, 48 screens + footer)"
  fi
}

rows=()
notes=()
declare -A rss_of

echo "varno: $binary"
echo "scratch: $scratch   timeout per run: $([ "$limit" -gt 0 ] && echo "${limit} s" || echo none)"
echo

for c in "${case_list[@]}"; do
  skip=""
  for n in "${size_list[@]}"; do
    if [ -n "$skip" ]; then
      rows+=("$(printf '%-7s %8s %10s %10s %7s %8s' "$c" "$n" skipped - - -)")
      continue
    fi
    echo "== $c, $n areas: generating..."
    gen="$scratch/gen-$c-$n"
    generate "$gen" "$c" "$n"
    inputs=(SQUISH.CFG)
    [ "$c" = all ] && inputs+=(FIDONET.NA)
    varno_times=() floor_times=() peak=0 outcome=""
    for rep in 1 2 3; do
      if [ -z "$outcome" ]; then
        fresh_copy "$gen" "$scratch/run"
        timed_run "$scratch/run" "$binary" SQUISH.CFG
        if [ "$status" = 124 ] || [ "$status" = 137 ]; then
          outcome=timeout
        elif [ "$status" != 0 ]; then
          outcome="exit $status"
          notes+=("$c/$n: varno ended with status $status; console in $scratch/run.log")
          keep=1
        else
          varno_times+=("$elapsed")
          [ "$rss" -gt "$peak" ] && peak=$rss
          [ "$c" = menu ] && [ "$rep" = 1 ] && check_menu "$scratch/run" "$n"
        fi
        echo "   varno run $rep: ${outcome:-$elapsed s, $(mb "$rss") MB}"
      fi
      fresh_copy "$gen" "$scratch/floor"
      if [ "$c" = menu ]; then
        cp "$scratch/run/MSGAREA.BBS" "$scratch/floor/" 2>/dev/null || : > "$scratch/floor/MSGAREA.BBS"
        timed_run "$scratch/floor" sh -c "mawk '$floor_script' SQUISH.CFG && cp MSGAREA.BBS MENU.OUT"
      else
        timed_run "$scratch/floor" mawk "$floor_script" "${inputs[@]}"
      fi
      floor_times+=("$elapsed")
    done
    floor_best=$(best "${floor_times[@]}")
    if [ -n "$outcome" ]; then
      rows+=("$(printf '%-7s %8s %10s %10s %7s %8s' "$c" "$n" "$outcome" "$floor_best" - -)")
      [ "$outcome" = timeout ] && skip=1 &&
        notes+=("$c/$n: a varno run took over ${limit} s (--timeout), so $c was not run again at this size or above")
    else
      varno_best=$(best "${varno_times[@]}")
      rows+=("$(printf '%-7s %8s %10s %10s %7s %8s' "$c" "$n" "$varno_best" "$floor_best" \
        "$(ratio "$varno_best" "$floor_best")" "$(mb "$peak")")")
      rss_of["$c/$n"]=$peak
    fi
    rm -rf "$gen" "$scratch/run" "$scratch/floor"
  done
done

echo
echo "Best of 3 wall times in seconds; RSS is varno's peak over its runs."
printf '%-7s %8s %10s %10s %7s %8s\n' case areas varno floor ratio "RSS MB"
printf '%s\n' "${rows[@]}"
echo
# Smallest size against the largest one that has a figure (a timeout leaves gaps).
sorted=($(printf '%s\n' "${size_list[@]}" | sort -n -u))
if [ ${#sorted[@]} -gt 1 ]; then
  echo "Peak RSS growth of varno from the smallest to the largest size:"
  for c in "${case_list[@]}"; do
    small=${sorted[0]} large=""
    for n in "${sorted[@]:1}"; do [ -n "${rss_of[$c/$n]:-}" ] && large=$n; done
    if [ -n "${rss_of[$c/$small]:-}" ] && [ -n "$large" ]; then
      printf '  %-7s %7s -> %7s areas: x%s  (%s MB -> %s MB)\n' "$c" "$small" "$large" \
        "$(ratio "${rss_of[$c/$large]}" "${rss_of[$c/$small]}" 2)" \
        "$(mb "${rss_of[$c/$small]}")" "$(mb "${rss_of[$c/$large]}")"
    else
      printf '  %-7s no figure at two sizes\n' "$c"
    fi
  done
fi
for note in "${notes[@]}"; do echo "Note: $note"; done

# ---------------------------------------------------------------- long template line

# Five areas, one screen: the run is the expansion of one body line of many tokens.
echo
echo "Menu template body line of many %n tokens (five areas), best of 3:"
token_times=()
for tokens in 2500 20000; do
  gen="$scratch/tokens-$tokens"
  mkdir -p "$gen"
  printf '%s\n' ';BBSFILE MSGAREA.BBS MENU.TPL' ';MAXALL' \
    'EchoArea SU.GENERAL.1 /var/max/msg/e1 -$ 2:5020/1' \
    'EchoArea SU.GENERAL.2 /var/max/msg/e2 -$ 2:5020/1' \
    'EchoArea FIDO_SYSOP_3 /var/max/msg/e3 -$ 2:5020/1' \
    'EchoArea RU.LINUX.4 /var/max/msg/e4 -$ 2:5020/1' \
    'EchoArea N5020.TALK.5 /var/max/msg/e5 -$ 2:5020/1' > "$gen/SQUISH.CFG"
  {
    echo '[cls]Message areas'
    mawk -v k="$tokens" 'BEGIN { for (i = 1; i < k; i++) printf "%%n "; print "%n" }'
    echo 'Choose an area.'
  } > "$gen/MENU.TPL"
  times=() outcome=""
  for rep in 1 2 3; do
    fresh_copy "$gen" "$scratch/run"
    timed_run "$scratch/run" "$binary" SQUISH.CFG
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then outcome=timeout; break; fi
    if [ "$status" != 0 ]; then outcome="exit $status"; break; fi
    times+=("$elapsed")
  done
  if [ -n "$outcome" ]; then
    printf '  %6d tokens: %s\n' "$tokens" "$outcome"
    token_times+=(-)
  else
    token_times+=("$(best "${times[@]}")")
    printf '  %6d tokens: %s s\n' "$tokens" "${token_times[-1]}"
  fi
  rm -rf "$gen" "$scratch/run"
done
if [ "${token_times[0]}" != - ] && [ "${token_times[1]}" != - ]; then
  echo "  ratio 20000/2500: $(ratio "${token_times[1]}" "${token_times[0]}") (8 tokens for 1: linear is 8)"
fi
