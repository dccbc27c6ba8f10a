#!/bin/bash
# Every way bash leaves an assigning builtin by a long jump, each followed by
# both builtins printing as if the call had returned: an arithmetic error in
# the value or in a subscript, at the top, in a function and under eval;
# and in an interactive shell, an unset variable in a subscript under
# set -u and an interrupt while a subscript is expanded. Nothing of an
# aborted call is kept: 50 aborted calls of 1 MB grow the shell by 4 MiB at
# most. Under valgrind, which keeps freed memory back for a while, its
# verdict on every access stands in for that measure.
#
# usage: BASH... unwind.sh LIBDIR BASH...
# BASH... is the command that starts this shell again (valgrind and its
# options first, to run each shell under it).
set -u
export LC_ALL=C
lib=$1
shift
shell=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0

# expect WHAT GOT WANT
expect() {
	[ "$2" = "$3" ] || { fails=$((fails + 1)); printf 'FAIL: %s: got [%s], want [%s]\n' "$1" "$2" "$3" >&2; }
}

load='enable -f "$LIB/midclip" midclip midclip_to && enable -f "$LIB/padfront" padfront padfront_to
rss() { while read -r k v u; do [ "$k" = VmRSS: ] && kb=$v; done <"/proc/$BASHPID/status"; }
both() { midclip "$1" 8; padfront "$2" 4; echo; }'

# A script's every line is a command of its own: a jump abandons the one
# that it happens in, and the script goes on with the next.
{
	echo "$load"
	echo 'declare -i n'
	echo 'midclip_to n "1+" 5'
	echo 'both top 1'
	echo 'f() { midclip_to n "1+" 5; }; f'
	echo 'both function 2'
	echo "eval 'padfront_to n 1+ 5'"
	echo 'both eval 3'
	echo "midclip_to 'a[1+]' x 5"
	echo 'both subscr 4'
	echo 'for i in 1 2 3; do midclip "loop$i" 6; done; echo " $i"'
	echo 'midclip_to n "1+" 1000000'
	echo 'rss; before=$kb'
	for ((i = 0; i < 50; i++)); do
		echo 'midclip_to n "1+" 1000000'
	done
	echo 'rss; echo "kept $(((kb - before) / 4096))"'
} >"$tmp/script"
out=$(LIB=$lib "${shell[@]}" "$tmp/script" 2>/dev/null; echo "status $?")
# One line among several, from its start:
# shellcheck disable=SC2001
[[ ${shell[0]##*/} != valgrind* ]] || out=$(sed 's/^kept .*/kept 0/' <<<"$out")
expect "jumps in a script" "$out" "top        1
function   2
eval       3
subscr     4
loop1 loop2 loop3  3
kept 0
status 0"

# An interactive shell goes on after an unset variable and an interrupt.
# The shell holds the interrupt back while it reads the substitution, and
# valgrind holds a signal back until the shell next blocks in a system
# call: the line after each interrupt waits in one, so that the interrupt
# lands there at the latest, never in the line that checks; the shell gets
# SIGINT's default disposition, whatever this script inherited. There is no
# line editing: valgrind misreads readline's pselect restarted after a
# signal.
{
	echo "$load"
	echo 'set -u'
	echo "midclip_to 'a[\$nope]' x 5"
	echo 'both unset 5'
	echo 'set +u'
	echo "midclip_to 'a[\$(kill -INT \$\$; sleep 0.1)]' x 5"
	echo 'sleep 1'
	echo 'both int 6'
	echo "padfront_to 'a[\$(kill -INT \$\$; sleep 0.1)]' x 5"
	echo 'sleep 1'
	echo 'both int 7'
} >"$tmp/interactive"
out=$(LIB=$lib HISTFILE=$tmp/history env --default-signal=INT "${shell[@]}" --norc --noediting -i <"$tmp/interactive" 2>"$tmp/errors"; echo "status $?")
want="unset      5
int        6
int        7
status 0"
[ "$out" = "$want" ] || cat "$tmp/errors" >&2
expect "jumps in an interactive shell" "$out" "$want"

[ "$fails" -eq 0 ]
