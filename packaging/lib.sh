# shellcheck shell=bash
# What the scripts of packaging/ and .ci/ share; each sources it. Not a
# script itself, so not executable. It defines functions alone, and sets
# nothing of the caller's shell but the variable fitbytes_top, the top of
# the checkout.
fitbytes_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# fail MESSAGE: say so and exit 1; the checks say more (check/common.sh).
fail() {
	echo "$0: $*" >&2
	exit 1
}
# same WHAT GOT WANT: GOT is WANT, or fail saying both.
same() {
	[ "$2" = "$3" ] || fail "$1: expected [$3], found [$2]"
}
# same_lines WHAT GOT WANT: the lines GOT are the lines WANT, or fail with
# the lines that differ.
same_lines() {
	[ "$2" = "$3" ] || fail "$1 (< expected, > found):
$(diff <(echo "$3") <(echo "$2") | grep '^[<>]')"
}

# The table of targets (cmake/targets.txt), through its one reader.
# column NAME [ARCH]: a column, a line each, or its value in the row of ARCH.
column() {
	cmake -P "$fitbytes_top/cmake/targets.cmake" column "$@"
}
# has_column NAME: some row has a value (not -) in the column NAME.
has_column() {
	column "$1" | grep -qvx -- -
}
# other_suites: the Debian releases, besides the host's, in whose bash the
# builtins are tried on the host, the one with the oldest bash first.
other_suites() {
	echo bullseye trixie sid
}

# target_packages, foreign_arches: the Debian packages that build and run
# every target; the architectures to add to dpkg for them.
target_packages() {
	cmake -P "$fitbytes_top/cmake/targets.cmake" packages
}
foreign_arches() {
	cmake -P "$fitbytes_top/cmake/targets.cmake" foreign
}

# The names of a release's files (cmake/artefacts.cmake).
# release_files VERSION: "KIND TARGET FILE" for every file of release
# VERSION: TARGET is the Debian architecture, for a signature the file it
# signs, or - for none.
release_files() {
	cmake -P "$fitbytes_top/cmake/targets.cmake" artefacts "$1"
}
# artefacts VERSION KIND: "TARGET FILE" for each file of KIND, in the order
# of the table.
artefacts() {
	release_files "$1" | awk -v kind="$2" '$1 == kind { print $2, $3 }'
}
# artefact VERSION KIND [TARGET]: the one file of KIND (for TARGET).
artefact() {
	artefacts "$1" "$2" | awk -v t="${3:--}" '$1 == t { print $2 }'
}
# release_version DIR: the version of the release in DIR, a release folder
# or a repository folder, read from the names of its files.
release_version() {
	local files
	files=$(find "$1" -type f -printf '%f\n' | sort)
	[ -n "$files" ] || fail "$1: no files to read a version from"
	# shellcheck disable=SC2086
	cmake -P "$fitbytes_top/cmake/targets.cmake" version $files 2>/dev/null ||
		fail "$1: no file there has the name of a release's file"
}
# news_release [DIR]: "VERSION DATE" of the release that NEWS of the
# checkout DIR (by default this one) names first.
news_release() {
	sed -n 's/^fitbytes \([^ ]*\) (\(.*\))$/\1 \2/p;q' "${1:-$fitbytes_top}/NEWS"
}

# repo_path VERSION KIND ARCH: where packaging/repo puts the package of KIND
# (deb, rpm, rpm-bash, archlinux) of ARCH, in a repository folder.
repo_path() {
	local name
	name=$(artefact "$1" "$2" "$3")
	case $2 in
	deb) echo "pool/main/f/fitbytes/$name" ;;
	rpm|rpm-bash) echo "rpm/$(column rpm "$3")/$name" ;;
	archlinux) echo "arch/$(column archlinux "$3")/$name" ;;
	*) fail "no repository holds the $2 $name" ;;
	esac
}

# A folder that packaging/inputs/ makes (another release's bash, musl built
# from source) holds DIR/provenance, written last, once the folder is whole:
# a line for each Debian package it was made of,
#   PACKAGE ARCH VERSION HOW
# with HOW "unpacked" (the binary package, unpacked) or "source" (built
# from the source package of that version).
# provenance_add DIR PACKAGE ARCH VERSION HOW: a line, kept aside until
# provenance_done DIR makes them the folder's provenance.
provenance_add() {
	echo "$2 $3 $4 $5" >>"$1/provenance.part"
}
provenance_done() {
	sort "$1/provenance.part" >"$1/provenance"
	rm "$1/provenance.part"
}
# provenance_made DIR: DIR was made whole.
provenance_made() {
	[ -f "$1/provenance" ]
}
# provenance DIR: its lines.
provenance() {
	cat "$1/provenance"
}

# flip FILE [AT]: FILE with the lowest bit of its byte AT (by default its
# middle one) changed.
flip() {
	local at=${2:-$(($(stat -c %s "$1") / 2))} byte
	byte=$(od -An -tu1 -j "$at" -N 1 "$1" | tr -d ' ')
	printf %b "\\0$(printf %o $((byte ^ 1)))" | dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}

# builtins_work WHAT LIBDIR [BASH...]: the four builtins of LIBDIR load by
# name (BASH_LOADABLES_PATH) in BASH (by default the host's), print and
# assign, or fail naming WHAT.
builtins_work() {
	local what=$1 lib=$2 out
	shift 2
	[ $# -gt 0 ] || set -- bash
	out=$(BASH_LOADABLES_PATH=$lib "$@" -c 'enable midclip padfront midclip_to padfront_to &&
		midclip abcdefghijklmnopqrstuvwxyz 10 && padfront 42 5 && midclip_to v abcdefgh 5 && echo "$v"' 2>&1)
	same "$what: its builtins in $lib, loaded by name in $*" "$out" "abcd...xyz   42a...h"
}

# doc_blocks FILE HEADING [N]: the lines of the sh blocks (```sh) under
# the heading HEADING (a whole line, "## Install") of the Markdown FILE, or
# of its Nth sh block alone.
doc_blocks() {
	awk -v h="$2" -v n="${3:-0}" '
		/^```/ {
			if (inb) { inb = 0 } else { inb = 1; mine = (sect && $0 == "```sh"); b += mine }
			next
		}
		!inb && /^#+ / { sect = ($0 == h); next }
		inb && mine && (n == 0 || b == n)' "$1"
}
# doc_inline FILE REGEX: the commands in backticks in the prose of the
# Markdown FILE that match REGEX, a line each, the line breaks inside them
# made spaces.
doc_inline() {
	tr '\n' ' ' <"$1" | grep -o '`[^`]*`' | tr -d '`' | grep -E -- "$2"
}

# serve DIR: DIR over HTTP on 127.0.0.1, quietly, until it is killed; the
# one line it prints is its port, once it listens.
serve() {
	python3 -c '
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
print(server.server_port, flush=True)
server.serve_forever()
' "$1"
}
