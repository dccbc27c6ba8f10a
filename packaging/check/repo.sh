# shellcheck shell=bash
# What the repository checks share; each sources it after common.sh. Not a
# check itself, so not executable.
# common.sh sets dir, version, tmp and host, and the check sets root,
# client and check, before this is sourced:
# shellcheck disable=SC2154
#
# A repository check takes REPO, the repo/ folder of a release made with
# --sign and --url, KEYRING, the key file whose keys must sign it (the
# published one, armoured, serves), and PREVIOUS, the
# repo/ of an earlier release signed by the same key (packaging/previous).
# It serves each on 127.0.0.1 in turn, as the URL of REPO's files for
# users, and tries one package manager as a user's machine would, in a
# scratch root and configuration of its own, with every signature check
# on: it must install what the README tells users to install, whose
# programs must run and builtins load, and upgrade it, and must refuse a
# tampered repository.
# With FITBYTES_CHECK_SHOW set, it prints what the package manager said
# for each refusal.
#
# The check defines, before it calls try_repository:
#   client          the package manager's name, for messages
#   fresh           make $root afresh: an empty machine set up with the
#                   user's files of REPO, naming $url
#   install         fetch the indexes and install what the README names
#                   (status as the package manager gives it)
#   upgrade         fetch the indexes again and upgrade
#   installed       the version of fitbytes installed in $root, if any
#   index, signatures, package
#                   the files of REPO (relative) to change: an index that
#                   the signed index covers, the signatures of the signed
#                   index, and the host's package
#   resign          sign the signed index of $www with another key
#                   (sign_other)

need python3 python3
need gpg gnupg
[ $# = 2 ] || { echo "usage: $0 REPO KEYRING PREVIOUS" >&2; exit 2; }
keyring=$1
previous=$(cd "$2" && pwd)
for f in fitbytes-archive-keyring.asc fitbytes.sources fitbytes.repo fitbytes.pacman.conf; do
	[ -f "$dir/$f" ] || fail "$dir/$f is missing: a release made with --sign and --url has it"
done
prev=$(release_version "$previous")
[ "$prev" != "$version" ] || fail "$previous: the previous release has this one's version, $version"

# The check's own keys, among them the other key that signs a forgery.
export GNUPGHOME=$tmp/gnupg
mkdir -m 700 "$GNUPGHOME"
fingerprints() {
	gpg --batch --quiet --with-colons --show-keys "$1" 2>/dev/null | awk -F: '$1 == "fpr" { print $10 }'
}
same "$dir/fitbytes-archive-keyring.asc: its keys" \
	"$(fingerprints "$dir/fitbytes-archive-keyring.asc")" "$(fingerprints "$keyring")"
# from_readme WHO COMMAND: the README's repository lines for WHO (the
# comment above them: Debian, Fedora, openSUSE, Arch Linux): packages set
# to what they install with COMMAND ("dnf install"), and each user's file
# that they fetch from URL present in REPO.
from_readme() {
	local lines f
	lines=$(doc_blocks "$top/README.md" "## Install" |
		awk -v who="# $1" '/^# / { mine = (index($0, who) == 1); next } mine')
	[ -n "$lines" ] || fail "README.md: no repository lines for $1"
	read -ra packages <<<"$(grep -o -- "$2 [a-z0-9 -]*" <<<"$lines" | head -n 1 | sed "s/^$2 //")"
	[ ${#packages[@]} -gt 0 ] || fail "README.md: its lines for $1 install nothing with $2"
	while read -r f; do
		[ -f "$dir/$f" ] || fail "$dir/$f is missing: README.md's lines for $1 fetch it"
	done < <(grep -o 'URL/[^ ]*' <<<"$lines" | sed 's|^URL/||')
}
sign_other() {
	gpg --batch --yes --quiet "$@"
}

# start: the check's other key, which signs a forgery, and the server: the
# folder $www over HTTP at $url. publish copies a repository there, its
# files a second newer than the last copy's, as an upload would make them,
# so that a client that asks whether an index changed since it last
# fetched it hears that it did. Nothing starts before the check has found
# its tools, so that a skip leaves nothing behind.
start() {
	local port
	on_exit 'gpgconf --kill gpg-agent'
	gpg --batch --quiet --passphrase '' --quick-gen-key 'someone else <else@fitbytes.invalid>' ed25519 sign 1d 2>/dev/null ||
		fail "gpg cannot make a key in $GNUPGHOME"
	www=$tmp/www
	mkdir "$www"
	exec {served}< <(serve "$www")
	on_exit "kill $! 2>/dev/null"
	read -r port <&"$served" || fail "could not serve $www on 127.0.0.1"
	url=http://127.0.0.1:$port
	stamp=$(date +%s)
}
publish() {
	rm -rf "$www"
	cp -R "$1" "$www"
	stamp=$((stamp + 1))
	find "$www" -exec touch -h -d "@$stamp" {} +
}
# user FILE: the user's file FILE of REPO, naming $url.
user() {
	local published
	published=$(sed -n 's|^URIs: ||p' "$dir/fitbytes.sources")
	sed "s|$published|$url|g" "$dir/$1"
}
# attempt COMMAND...: COMMAND, its output kept in $tmp/log.
attempt() {
	"$@" >"$tmp/log" 2>&1
}
failed() {
	cat "$tmp/log" >&2
	fail "$*"
}

# rpm_repository: index, signatures, package, resign and installed for the
# RPM repository of the host's architecture, which dnf and zypper share,
# and rpm_root ROOT, which gives a scratch root what stands for the C
# library there.
#
# fitbytes-bash requires the C library's sonames, which only a
# distribution's own glibc package provides, and a scratch root has none:
# a package of this check's own, fitbytes-check-libc, provides exactly what
# the fitbytes-bash of either release requires beyond rpm itself, and rpm
# installs it into the root before the package manager runs.
rpm_repository() {
	local f recipe
	basearch=$(column rpm "$host")
	[ "$basearch" != - ] || skip "the table of targets has no RPMs for $host"
	need rpmbuild rpm
	index=$(cd "$dir" && echo rpm/"$basearch"/repodata/*-primary.xml.gz)
	signatures=(rpm/"$basearch"/repodata/repomd.xml.asc)
	package=$(repo_path "$version" rpm "$host")
	# Defined here, called by try_repository:
	# shellcheck disable=SC2317,SC2329
	resign() {
		sign_other --armor --detach-sign --output "$www/${signatures[0]}" "$www/rpm/$basearch/repodata/repomd.xml"
	}
	# shellcheck disable=SC2317,SC2329
	installed() {
		! rpm --root "$root" -q --quiet fitbytes 2>/dev/null ||
			rpm --root "$root" -q --qf '%{VERSION}\n' fitbytes fitbytes-bash | sort -u
	}
	recipe=$tmp/fitbytes-check-libc.rpmbuild
	printf '%s\n' 'Name: fitbytes-check-libc' 'Version: 1' 'Release: 1' 'License: ISC' 'BuildArch: noarch' \
		'Summary: Stands for the C library in a scratch root' >"$recipe"
	for f in "$dir/$(repo_path "$version" rpm-bash "$host")" "$previous/$(repo_path "$prev" rpm-bash "$host")"; do
		[ -f "$f" ] || fail "$f is missing: the repository holds it"
		rpm -qpR --nosignature "$f" | grep -v '^rpmlib('
	done | sort -u | sed 's/^/Provides: /' >>"$recipe"
	printf '%s\n' '%description' 'What fitbytes-bash requires of the C library.' '%files' >>"$recipe"
	rpmbuild -bb --quiet --define "_topdir $tmp/rpmbuild" "$recipe" >"$tmp/log" 2>&1 ||
		failed "rpmbuild cannot make fitbytes-check-libc: its output is above"
	libc=$(echo "$tmp"/rpmbuild/RPMS/noarch/fitbytes-check-libc-*.rpm)
	# shellcheck disable=SC2317,SC2329
	rpm_root() {
		rpm --root "$1" --initdb &&
			rpm --root "$1" --nosignature -i "$libc" >"$tmp/log" 2>&1 ||
			failed "rpm cannot install fitbytes-check-libc into $1: its output is above"
	}
}

try_repository() {
	start
	publish "$dir"
	fresh
	attempt install || failed "$client cannot install fitbytes $version from $dir: its output is above"
	same "$dir: $client's fitbytes" "$(installed)" "$version"
	smoke / - "$root/usr/bin" "$dir, by $client"
	builtins_work "$dir, by $client" "$root/usr/lib/bash"
	echo "$check: $client installs fitbytes $version from $dir with every signature checked"

	local tamper
	for tamper in "an index changed by one bit ($index)" "no signature (${signatures[*]})" \
		"indexes signed by another key" "a package changed by one bit ($package)"; do
		publish "$dir"
		case $tamper in
		an\ index*) flip "$www/$index" ;;
		no\ signature*) (cd "$www" && rm "${signatures[@]}") ;;
		indexes*) resign ;;
		a\ package*) flip "$www/$package" ;;
		esac
		fresh
		if attempt install; then
			failed "$client installs from $dir with $tamper: its output is above"
		fi
		same "$dir with $tamper: $client's fitbytes" "$(installed)" ""
		[ -z "${FITBYTES_CHECK_SHOW:-}" ] || sed 's/^/    /' "$tmp/log"
		echo "$check: $client refuses $dir with $tamper"
	done

	# The key stays published beside each release's repository.
	publish "$previous"
	cp "$dir/fitbytes-archive-keyring.asc" "$www/"
	fresh
	attempt install || failed "$client cannot install fitbytes $prev from $previous: its output is above"
	same "$previous: $client's fitbytes" "$(installed)" "$prev"
	publish "$dir"
	attempt upgrade || failed "$client cannot upgrade to $dir: its output is above"
	same "$dir: $client's fitbytes after the upgrade" "$(installed)" "$version"
	smoke / - "$root/usr/bin" "$dir, upgraded by $client"
	builtins_work "$dir, upgraded by $client" "$root/usr/lib/bash"
	echo "$check: $client upgrades fitbytes $prev to $version"
}
