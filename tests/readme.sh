#!/bin/bash
# The README's console examples, run as written by cram, in one bash:
# each "$ " line and its "> " lines is a command, the lines after it are
# the exact output it must print. The programs of BINDIR come first on
# PATH; from the README's section on bash builtins on, the builtins of
# LIBDIR are loaded too, so the examples there run through them.
#
# usage: readme.sh README BINDIR LIBDIR
cram=$(command -v cram3 || command -v cram) ||
	exec "$(dirname "$0")/skip.sh" missing "cram is not installed (python3-cram)"
readme=$1 bin=$2 lib=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# cram's own lines are indented by two spaces; the rest of the README,
# its indenting taken away, is prose to it. Loading the builtins is cram's line too, not the README's.
awk -v bin="$bin" -v lib="$lib" '
	NR == 1 { printf "  $ PATH=\"%s:$PATH\"\n", bin }
	/^## In bash/ {
		printf "  $ enable -f \"%s/midclip\" midclip midclip_to && enable -f \"%s/padfront\" padfront padfront_to\n", lib, lib
	}
	/^```/ { console = ($0 == "```console"); next }
	console { print "  " $0; next }
	{ sub(/^[ \t]+/, ""); print }
' "$readme" >"$tmp/README.t"
"$cram" --shell=bash "$tmp/README.t"
