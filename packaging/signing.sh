# shellcheck shell=bash
# What packaging/release and packaging/repo share to sign: each sources it.
#
# Everything a release signs is signed as at one time, WHEN: its time
# stamp, or the key's creation (its newest part's) where that is later,
# since gpg will not sign before a key exists. With a key whose signatures
# draw no random numbers (EdDSA, RSA), the same files, key and time give
# the same signatures.

# signing_time KEY EPOCH: WHEN, in seconds since 1970.
signing_time() {
	gpg --batch --with-colons --list-keys "$1" |
		awk -F: -v t="$2" '($1 == "pub" || $1 == "sub") && $6 > t { t = $6 } END { print t }'
}

# sign_at WHEN KEY GPG-ARGUMENTS...: gpg signing with KEY as at WHEN. gpg
# warns of the faked time on every call: its messages show only on failure.
sign_at() {
	local when=$1 key=$2 err
	shift 2
	err=$(gpg --batch --yes --local-user "$key" --faked-system-time "$when!" "$@" 2>&1) ||
		{ echo "$err" >&2; return 1; }
}
