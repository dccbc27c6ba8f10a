#!/bin/bash
# The line coverage of the product, as gcov counted it over every test run
# before this one: each file of common/, midclip/ and padfront/, in the
# programs and in the builtins together (a line runs where either runs
# it). Fails when any line is unrun, but for those below, which only a run
# that a signal ends reaches: gcov writes its counts as a process exits,
# and such a run never does.
#
# usage: coverage.sh SRCDIR BINDIR
set -u
src=$1
bin=$2

# FILE:LINE, and the test whose run ends by a signal there.
line_of() { grep -n -F "$2" "$src/$1" | head -n 1 | cut -d: -f1; }
signalled=(
	"common/builtin.cpp:$(($(line_of common/builtin.cpp 'if (interrupt_state != 0') + 1)) builtin_shell (an untrapped SIGINT while waiting)"
	"common/builtin.cpp:$(line_of common/builtin.cpp 'termsig_handler(terminating_signal);') builtin_differential (a pipe whose reader has gone, under an EXIT trap)"
)

cd "$src" || exit 1
report=$(
	find "$bin" -name '*.gcda' | sort | while read -r gcda; do
		case $gcda in
		*/fitbytes_common.dir/* | */midclip.dir/* | */padfront.dir/*) kind=program ;;
		*/fitbytes_builtin_common.dir/* | */midclip_builtin.dir/* | */padfront_builtin.dir/*) kind=builtin ;;
		*) continue ;;
		esac
		echo "kind $kind"
		gcov -t -o "${gcda%/*}" "$gcda" 2>/dev/null
	done | awk -v signalled="$(printf '%s\n' "${signalled[@]}")" '
		BEGIN {
			n = split(signalled, s, "\n")
			for (i = 1; i <= n; i++) {
				split(s[i], w, " ")
				why[w[1]] = substr(s[i], length(w[1]) + 2)
			}
		}
		$1 == "kind" { kind = $2; next }
		{
			count = $1; sub(/:$/, "", count)
			line = $2; sub(/:.*$/, "", line)
		}
		line == 0 && /:Source:/ { file = $0; sub(/^.*:Source:/, "", file); next }
		file !~ /^(common|midclip|padfront)\// || count == "-" { next }
		{
			key = file
			kinds[file] = kinds[file] ~ kind ? kinds[file] : kinds[file] (kinds[file] == "" ? "" : ", ") kind
			files[key] = 1
			code[key, line] = 1
			if (count !~ /^(#####|=====)$/)
				ran[key, line] = 1
			else if (!((key, line) in text)) {
				t = $0; sub(/^[^:]*:[^:]*:/, "", t)
				text[key, line] = t
			}
		}
		END {
			bad = 0
			for (key in files) {
				total = 0; done = 0
				for (k in code) {
					split(k, part, SUBSEP)
					if (part[1] != key)
						continue
					total++
					if ((k in ran)) { done++; continue }
					at = key ":" part[2]
					if (at in why) {
						done++
						printf "  %s: run by %s, which ends by a signal:%s\n", at, why[at], text[k] | "sort"
					} else {
						bad++
						printf "  %s: unrun:%s\n", at, text[k] | "sort"
					}
				}
				printf "%s (%s): %d of %d lines, %.1f%%\n", key, kinds[key], done, total, 100 * done / total | "sort"
			}
			close("sort")
			exit bad != 0
		}'
)
status=$?
printf '%s\n' "$report"
[ -n "$report" ] || { echo "no counts under $bin: is it a build with FITBYTES_COVERAGE?"; exit 1; }
exit $status
