#!/bin/bash
# The paths that only a failing system call takes, made to fail by strace
# (or, for malloc, by a preloaded one that fails), in the programs and in
# the builtins that print: a write that fails with EAGAIN on a blocking
# output, or with EINTR, with a signal that the shell traps or without;
# a wait for room that fails, or is cut short by such a signal; and a text
# that cannot be copied.
#
# usage: syscalls.sh BINDIR LIBDIR BASH
# $FITBYTES_SINK is the harness that makes a non-blocking pipe (sink.cpp),
# $FITBYTES_FAILMALLOC the preloaded malloc (failmalloc.cpp).
set -u
export LC_ALL=C
bin=$1
lib=$2
shell=$3
skip="$(dirname "$0")/skip.sh"
command -v strace >/dev/null || exec "$skip" missing "strace is not installed"
[ -z "$(strace -qq -o /dev/null "$bin/midclip" ab 6 2>&1 >/dev/null)" ] ||
	exec "$skip" missing "the programs do not run cleanly under strace here"
cases=0
fails=0

# expect WHAT GOT WANT
expect() {
	cases=$((cases + 1))
	[ "$2" = "$3" ] || { fails=$((fails + 1)); printf 'FAIL: %s: got [%s], want [%s]\n' "$1" "$2" "$3" >&2; }
}

# fail INJECTION [SINK] -- PROGRAM ARGS: PROGRAM run with the system call
# failing as INJECTION says (strace's -e inject=), its output on the
# harness SINK's or on /dev/null; prints its status and the size of its
# output.
fail() {
	local inject=$1 sink=() out st
	shift
	[ "$1" = -- ] || { sink=("$FITBYTES_SINK" "$1"); shift; }
	shift
	out=$(strace -f -qq -o /dev/null -e inject="$inject" "${sink[@]}" "$@" 2>&1)
	st=$?
	echo "$st ${#out}"
}
# The builtin that prints, in a shell that traps SIGUSR1: prints what the
# shell printed, the call's status and whether the trap ran.
builtin='enable -f "$0/$1" "$1" || exit; trap "echo -n usr1" USR1; "$@"; echo -n " $?"'

expect "blocking output, EAGAIN" "$(fail write:error=EAGAIN:when=1 -- "$bin/midclip" abc 5)" "1 0"
expect "EINTR" "$(fail write:error=EINTR:when=1 -- "$bin/padfront" abc 5)" "0 5"
expect "a full pipe, poll fails" "$(fail poll:error=ENOMEM:when=1 full -- "$bin/midclip" x 1000)" "1 0"
expect "a full pipe, poll EINTR" "$(fail poll:error=EINTR:when=1 full -- "$bin/midclip" x 1000)" "0 1000"
expect "builtin: EAGAIN" "$(strace -f -qq -o /dev/null -e inject=write:error=EAGAIN:when=1 \
	"$shell" -c "$builtin" "$lib" midclip abc 5)" " 1"
expect "builtin: EINTR" "$(strace -f -qq -o /dev/null -e inject=write:error=EINTR:when=1 \
	"$shell" -c "$builtin" "$lib" padfront abc 5)" "  abc 0"
expect "builtin: EINTR, a trapped signal" "$(strace -f -qq -o /dev/null -e inject=write:error=EINTR:signal=USR1:when=1 \
	"$shell" -c "$builtin" "$lib" midclip abc 5)" "usr1 1"
expect "builtin: a full pipe, poll EINTR, a trapped signal" \
	"$(strace -f -qq -o /dev/null -e inject=poll:error=EINTR:signal=USR1:when=1 "$FITBYTES_SINK" full \
	"$shell" -c "$builtin" "$lib" midclip x 1000 | tail -c 6)" "usr1 1"

if [ -n "${FITBYTES_FAILMALLOC:-}" ]; then
	out=$(FITBYTES_FAIL_MALLOC=201 LD_PRELOAD=$FITBYTES_FAILMALLOC "$bin/padfront" "$(printf '%200s' x)" 300)
	expect "padfront: no memory for the text" "$? [$out]" "1 []"
fi

echo "syscalls: $cases cases, $fails failed"
[ "$fails" -eq 0 ]
