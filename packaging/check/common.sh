# shellcheck shell=bash
# What the release checks share; each check sources it, and it sources
# packaging/lib.sh. Not a check itself, so not executable.
#
# A check takes a release folder, DIR, and checks one concern of it: it
# reads the version from the file names there (release_version), unpacks
# what it needs, and installs only into scratch roots. What it needs beyond
# DIR (another architecture's bash, musl's C library, the test harness)
# comes through the functions below, which find it or make it in the cache,
# $FITBYTES_CHECK_CACHE (by default build-check/ at the top of the
# checkout). A failure says which file failed, what was expected and what
# was found, and exits 1; a check that cannot run here exits 77 (skipped),
# or 1 where FITBYTES_RUN_ALL is set.
set -euo pipefail
export LC_ALL=C
. "$(dirname "$0")/../lib.sh"
top=$fitbytes_top
check=$(basename "$0")
cache=${FITBYTES_CHECK_CACHE:-$top/build-check}

fail() {
	echo "FAIL: $check: $*" >&2
	exit 1
}
# skip REASON: exit 77, as the tests do (tests/skip.sh), through the exit
# trap like any other end, so that what the check started goes too. A
# check looks for each of its tools (need) before it starts anything.
skip() {
	"$top/tests/skip.sh" missing "$check: $*"
	exit
}
# need TOOL PACKAGE: skip without TOOL, naming the package that has it.
need() {
	command -v "$1" >/dev/null || skip "$1 is missing (apt-get install $2)"
}
need_root() {
	[ "$(id -u)" = 0 ] || skip "it needs root, for $*"
}

# The release folder of the command line, its version, and a scratch
# folder that goes away with the check.
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
	echo "usage: $0 DIR${usage:+ $usage}: DIR is a release folder" >&2
	exit 2
fi
dir=$(cd "$1" && pwd)
shift
version=$(release_version "$dir")
tmp=$(mktemp -d)
# on_exit COMMAND: COMMAND runs when the check ends, however it ends,
# before its scratch folder goes.
ends=
on_exit() {
	ends="$1; $ends"
}
trap 'eval "$ends"; rm -rf "$tmp"' EXIT

host=$(dpkg --print-architecture)

# promised KIND: "TARGET FILE" for each file of KIND that the table promises
# in release $version (deb, tarball, rpm, rpm-bash, archlinux, source...),
# each one present.
promised() {
	local list target name
	list=$(artefacts "$version" "$1")
	while read -r target name; do
		[ -f "$dir/$name" ] || fail "$dir/$name is missing: the table of targets promises it"
		echo "$target $name"
	done <<<"$list"
}

# signed: the release in $dir holds one of its signatures, at least.
signed() {
	local list sig
	list=$(artefacts "$version" signature)
	while read -r _ sig; do
		[ ! -f "$dir/$sig" ] || return 0
	done <<<"$list"
	return 1
}

# emulator ARCH PROBE: the emulator that runs ARCH's programs, or - where
# the host runs PROBE, one of them, itself.
emulator() {
	local qemu
	qemu=$(column qemu "$1")
	case $qemu in
	*\?) if "$2" ab 5 >/dev/null 2>&1; then echo -; else echo "${qemu%\?}"; fi ;;
	*) echo "$qemu" ;;
	esac
}

# run_in ROOT EMULATOR PROG ARGS...: PROG of ROOT, chrooted there, alone or
# under the statically linked emulator copied into ROOT; with ROOT /, PROG
# as it is.
run_in() {
	local root=$1 qemu=$2
	shift 2
	if [ "$root" = / ]; then
		"$@"
	elif [ "$qemu" = - ]; then
		chroot "$root" "$@"
	else
		need "$qemu-static" qemu-user-static
		cp "/usr/bin/$qemu-static" "$root/"
		chroot "$root" "/$qemu-static" "$@"
		rm -f "$root/$qemu-static"
	fi
}

# smoke ROOT EMULATOR BINDIR WHAT: both programs of ROOT run there.
smoke() {
	local out
	out=$(run_in "$1" "$2" "$3/midclip" abcdefghijklmnopqrstuvwxyz 10)
	same "$4: $3/midclip abcdefghijklmnopqrstuvwxyz 10" "$out" "abcd...xyz"
	out=$(run_in "$1" "$2" "$3/padfront" 42 5)
	same "$4: $3/padfront 42 5" "$out" "   42"
}

# made FOLDER COMMAND...: FOLDER in the cache, made by COMMAND (which takes
# the folder last) unless it is there.
made() {
	local folder=$cache/$1
	shift
	if ! provenance_made "$folder"; then
		mkdir -p "$cache"
		"$@" "$folder" >&2 || fail "could not make $folder with $*"
	fi
	echo "$folder"
}

# bash_of ARCH [SUITE]: the words that start a bash of ARCH from Debian
# SUITE (by default Debian 12's; unstable's where Debian 12 has none): the
# host's own where that is the one, else one unpacked in the cache, run by
# its own dynamic loader on the host or under the emulator.
bash_of() {
	local arch=$1 suite=${2:-bookworm} root interp multiarch
	if [ "$arch" = "$host" ] && [ "$suite" = "$(. /etc/os-release && echo "$VERSION_CODENAME")" ]; then
		echo bash
		return
	fi
	# The release's own, where it made one.
	root=$top/build-$arch/bash
	if [ "$suite" != bookworm ] || ! provenance_made "$root"; then
		root=$(made "bash-$suite-$arch" "$top/packaging/inputs/bash-for-arch" --suite "$suite" "$arch")
	fi
	if [ "$arch" = "$host" ]; then
		interp=$(readelf -l "$root/bin/bash" | sed -n 's/.*interpreter: \(.*\)]$/\1/p')
		multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
		echo "$root$interp --library-path $root/lib/$multiarch:$root/usr/lib/$multiarch $root/bin/bash"
	else
		local qemu
		qemu=$(column qemu "$arch")
		echo "${qemu%\?} -L $root $root/bin/bash"
	fi
}

# musl_bash: a bash built with the host's musl, in the cache.
musl_bash() {
	local root
	root=$(made "bash-musl-$host" "$top/packaging/inputs/bash-for-arch" "musl-$host")
	echo "$root/bin/bash"
}

# musl_libc ARCH: musl's shared C library of ARCH: Debian's, or one made
# from Debian's musl source: the release's, or else one in the cache.
musl_libc() {
	local triplet root
	triplet=$(column musl "$1")
	if [ "$triplet" = "${triplet%\*}" ]; then
		[ -f "/lib/$triplet/libc.so" ] || fail "/lib/$triplet/libc.so is missing (apt-get install musl:$1)"
		echo "/lib/$triplet/libc.so"
		return
	fi
	root=$top/build-musl-$1/musl
	provenance_made "$root" || root=$(made "musl-$1" "$top/packaging/inputs/musl-from-source" "$1")
	echo "$root/lib/${triplet%\*}/libc.so"
}

# harness: the folder of the test harness, props and sink, for the host:
# the release's native build's, or else built from the checkout
# (tests/props) into the cache.
harness() {
	local b=$top/build-release/tests/props
	[ -x "$b/props" ] && [ -x "$b/sink" ] && { echo "$b"; return; }
	b=$cache/harness
	if [ ! -x "$b/props" ] || [ ! -x "$b/sink" ]; then
		cmake -S "$top/tests/props" -B "$b" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
			cmake --build "$b" >/dev/null || fail "could not build the test harness in $b"
	fi
	echo "$b"
}
