#!/bin/bash
# What the builtins owe the shell that loads them, beyond their bytes: they
# load by name, answer help and unload; their output keeps its order with
# the shell's own and leaves standard output open with its flags as they
# were; an assigning one binds where printf -v binds and nothing else, and
# fails rather than end the shell under a memory limit; their memory is all
# given back; and a signal that the shell acts on ends one that waits for
# its reader, while a child that exits does not. What each call binds or
# prints, against printf -v and the programs, is differential.sh's.
#
# usage: BASH... builtins.sh LIBDIR CALLS BASH...
# LIBDIR holds the builtins; CALLS is how many printing calls, and as many
# assigning ones, the memory check makes;
# BASH... is the command that starts this shell again.
# $FITBYTES_SINK is the harness that makes a non-blocking pipe (sink.cpp).
set -u
export LC_ALL=C
lib=$1
calls=$2
shift 2
shell=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cases=0
fails=0

fail() {
	fails=$((fails + 1))
	printf 'FAIL: %s\n' "$*" >&2
}

# expect WHAT GOT WANT
expect() {
	cases=$((cases + 1))
	[ "$2" = "$3" ] || fail "$1: got [${2:0:300}], want [${3:0:300}]"
}

# Loaded by name from BASH_LOADABLES_PATH, which bash 5.2 brought, or else
# from the file; help, and unloaded.
all=(midclip padfront midclip_to padfront_to)
if ((BASH_VERSINFO[0] * 100 + BASH_VERSINFO[1] >= 502)); then
	BASH_LOADABLES_PATH=$lib enable "${all[@]}"
else
	enable -f "$lib/midclip" midclip midclip_to && enable -f "$lib/padfront" padfront padfront_to
fi
expect "enable" "$(type -t "${all[@]}" | tr '\n' ' ')" "builtin builtin builtin builtin "
expect "help" "$(help midclip | head -n 1)" "midclip: midclip [text [width]]"
expect "help has a line of what it does" "$(help padfront | sed -n 2p | grep -c '^ .*[a-z]')" 1
expect "help names the assigning builtin" "$(help padfront | grep -c 'padfront_to var')" 1
expect "help of the assigning builtin" "$(help midclip_to | head -n 1)" "midclip_to: midclip_to var [text [width]]"

# An assigning call binds its variable as printf -v does, in the scope that
# printf -v binds, and touches no other: a name, an element of each kind of
# array, a name reference, a local. A mistake in the call gets the shell's
# status.
declare -a arr=(zero one)
declare -A map=([k]=old)
target=old
# Targets of the calls below, which shellcheck cannot see assign them:
# shellcheck disable=SC2034
declare -n ref=target
vars() {
	local n
	for n in $(compgen -v); do
		case $n in
		_|n|before|after|got|arr|map|target|ref|BASH*|LINENO|RANDOM|SRANDOM|SECONDS|EPOCH*) ;;
		*) printf '%q\n' "$(declare -p "$n")" ;;
		esac
	done
}
before=$(vars)
midclip_to 'arr[1]' abcdefgh 6
padfront_to 'map[new key]' 7
padfront_to ref 42 5
scoped() { local target; padfront_to target 1 2; got=$target; }
scoped
after=$(vars)
expect "arrays and a name reference" "$(declare -p arr target | tr '\n' ' ')${#map[@]} ${map[k]}|${map[new key]}" \
	'declare -a arr=([0]="zero" [1]="ab...h") declare -- target="   42" 2 old|  7'
expect "a local" "$got" " 1"
expect "no other variable" "$(diff <(echo "$before") <(echo "$after"))" ""
# shellcheck disable=SC2034
readonly fixed=1
got=
for call in 'midclip_to' 'midclip_to 1x' "midclip_to 'arr['" 'padfront_to fixed 5' "padfront_to 'arr[-9]' 5"; do
	eval "$call" 2>/dev/null
	got+=" $?"
done
expect "mistakes in the call" "$got" " 2 2 2 1 1"

# A value too big for the shell's copies of it, for each kind of variable
# and each special one that the shell copies again: the call fails, the
# variable stays as it was and the shell goes on, where the shell's
# allocator would end the shell; and with room for the copies, it succeeds.
# The limit leaves room for the builtin's own buffer and 1 MiB less, or 1
# MiB more, than the copies that bash makes. So do small values: under a
# tight limit, calls fail before the shell runs out. Under an emulator, the
# limit would count the emulator's memory instead.
if [[ ${shell[0]##*/} != qemu-* ]]; then
	n=$((8 << 20))
	got=
	want=
	for kind in "v 1" "a[1] 2" "m[k] 2" "r 1" "i 3" "u 3" "l 3" "LANG 2" "BASH_ARGV0 2" \
	    "GLOBIGNORE 3" "MAIL 3" "BASH_CMDS[k] 3" "BASH_ALIASES[k] 3" "TZ 3" "MAILPATH 4"; do
		read -r var copies <<<"$kind"
		for margin in -1024 1024; do
			got+=$(
				# Each case in a subshell of its own, which its limit ends with:
				# shellcheck disable=SC2030
				v=keep t=keep
				declare -a a=(x keep)
				declare -A m=([k]=keep)
				# shellcheck disable=SC2034
				declare -n r=t
				declare -i i=7
				declare -u u=KEEP
				declare -l l=keep
				export TZ=keep
				while read -r k size _; do
					[ "$k" = VmSize: ] && break
				done <"/proc/$BASHPID/status"
				ulimit -v $((size + n * (1 + copies) / 1024 + margin))
				midclip_to "$var" 1 $n 2>/dev/null
				echo " $var $? ${#v} ${#a[1]} ${#m[k]} ${#t} $i ${#u} ${#l} ${#TZ}"
			)
			st=1
			[ $margin -lt 0 ] || st=0
			want+=" $var $st"
			for name in v 'a[1]' 'm[k]' t i u l TZ; do
				case $st$name in
				0"$var" | 0t) [ "$name" != t ] || [ "$var" = r ] || { want+=" 4"; continue; }
					[ "$name" = i ] && want+=" 1" || want+=" $n" ;;
				*i) want+=" 7" ;;
				*) want+=" 4" ;;
				esac
			done
		done
	done
	expect "under a memory limit" "$got" "$want"
	got=$(
		while read -r k size _; do
			[ "$k" = VmSize: ] && break
		done <"/proc/$BASHPID/status"
		ulimit -v $((size + 4096))
		st=0
		for ((j = 0; j < 1000 && st == 0; j++)); do
			midclip_to "v$j" '' 60000
			st=$?
		done
		echo "$st $((j > 20 && j < 1000))"
	)
	expect "small values under a tight limit" "$got" "1 1"
fi

# Each way that bash leaves a builtin by a long jump.
"${shell[@]}" "$(dirname "$0")/unwind.sh" "$lib" "${shell[@]}" || fail "unwinding"

# Output in order with echo and printf, into a file; standard output open
# afterwards, its flags unchanged.
flags() { sed -n 's/^flags:[[:space:]]*//p' "/proc/$BASHPID/fdinfo/1"; }
{
	before=$(flags)
	echo a
	midclip bcdefghij 5
	printf c
	padfront d 3
	echo e
	[ "$(flags)" = "$before" ] || echo "flags $before became $(flags)"
} >"$tmp/out"
expect "order with echo and printf" "$(cat "$tmp/out")" $'a\nb...jc  de'
# The flags of a non-blocking pipe that is full when the builtin starts, and
# a child that exits while it waits for room.
out=$("${FITBYTES_SINK:?the sink harness}" late "${shell[@]}" -c '
	enable -f "$0/midclip" midclip || exit
	before=$(sed -n "s/^flags:[[:space:]]*//p" /proc/$$/fdinfo/1)
	sleep 0.1 &
	midclip x 200000
	st=$?
	after=$(sed -n "s/^flags:[[:space:]]*//p" /proc/$$/fdinfo/1)
	printf "|%s|%s|" "$st" "$([ "$before" = "$after" ] && echo same || echo "$before $after")"
	echo more' "$lib" 2>&1)
expect "a late reader, a child exiting, flags kept" "${#out} ${out:0:1} ${out:200000}" "200012 x |0|same|more"

# Memory: calls that succeed and calls that fail, none of which may keep a
# byte. The shell may grow by 256 KiB at most.
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$BASHPID/status"; }
loop() {
	local i v
	for ((i = 0; i < $1; i += 4)); do
		midclip abcdefghijklmnopqrstuvwxyz 10
		padfront 42 >&-
		midclip x 4294967295
		padfront abc 300 >/dev/full
		midclip_to v abcdefghijklmnopqrstuvwxyz 10
		padfront_to 'arr[i % 5]' abc 300
		midclip_to v x 4294967295
		padfront_to fixed 42
	done >/dev/null 2>&1
}
loop 4000
before=$(rss)
loop "$calls"
after=$(rss)
cases=$((cases + 1))
[ $((after - before)) -le 256 ] ||
	fail "memory: $calls calls of each kind grew the shell from $before KiB to $after KiB"

# A signal while a builtin waits for a reader that does not read: a trapped
# SIGINT ends the call with status 1, runs the trap and the script goes on;
# an untrapped one stops the script. The shell gets it once its write has
# begun, and the reader reads only after that.
waiting='midclip x 1000000; echo "status $?" >&2; echo after >&2'
"$FITBYTES_SINK" interrupt "${shell[@]}" -c 'enable -f "$0/midclip" midclip && eval "$1"' \
    "$lib" "trap 'echo trapped >&2' INT; $waiting" 2>"$tmp/err" >/dev/null
expect "a trapped SIGINT while waiting" "$? $(sort "$tmp/err" | tr '\n' ' ')" "0 after status 1 trapped "
"$FITBYTES_SINK" interrupt "${shell[@]}" -c 'enable -f "$0/midclip" midclip && eval "$1"' \
    "$lib" "$waiting" 2>"$tmp/err" >/dev/null
expect "an untrapped SIGINT while waiting" "$? $(cat "$tmp/err")" "130 "

# Unloaded, the builtin is gone (a program of that name may remain), and
# the other builtin of the same file still works: the file stays loaded
# while one of its builtins is.
enable -d midclip
expect "enable -d" "$(enable | grep -cx 'enable midclip')" 0
midclip_to v abcdefgh 7
# midclip_to assigns v, in this shell:
# shellcheck disable=SC2031
expect "enable -d keeps the file's other builtin" "$v" "ab...gh"

echo "builtins: $cases cases, $fails failed"
[ "$fails" -eq 0 ]
