#!/bin/bash
# Runs shellcheck -x, at its default severity, over every shell script of the
# source tree SRCDIR: of the files that git tracks there (in a tree with no
# git, such as a source tarball's, every file outside a build folder), each
# whose first line is a shebang of sh or bash or a shellcheck shell
# directive. Checks are turned off only at their line or in .shellcheckrc,
# each with its reason.
#
# usage: shellcheck.sh SRCDIR
command -v shellcheck >/dev/null ||
	exec "$(dirname "$0")/skip.sh" missing "shellcheck is not installed"
cd "$1" || exit 1
files() {
	if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
		git ls-files
	else
		find . \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f -print |
			sed 's|^\./||'
	fi
}
scripts=()
while IFS= read -r f; do
	head -n 1 -- "$f" | grep -Eq '^(#!/bin/(ba)?sh|# shellcheck shell=)' && scripts+=("$f")
done < <(files)
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no shell scripts in $1"; exit 1; }
shellcheck -x -- "${scripts[@]}" || exit 1
echo "shellcheck: ${#scripts[@]} scripts, nothing found"
