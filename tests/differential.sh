#!/bin/bash
# Generated scripts, each run twice in the same bash from the same state:
# once with a builtin, once with what it stands for. NAME_to VAR is checked
# against printf -v VAR of the program's bytes, and the printing builtins
# against the programs: the status, what is printed, the messages (after
# the name of what gave them) and declare -p of every variable the call may
# touch must agree. Each case comes from a seed of its own and varies the
# text, the width, the target (every kind of variable and attribute, odd
# subscripts, name references, bash's special variables, locals) and the
# shell's state (set -u, set -e, traps, posix mode, the option that expands
# subscripts once, eval, command, functions, subshells, pipelines, 5.3's
# ${ }). A difference counts only when a second run gives it again; then
# the case's seed and both scripts are printed.
#
# The differences that the manual pages document are left out: a value
# longer than the shell takes fails with status 1 where the program
# succeeds, and under the expand-once option bash 5.1's printf -v cuts a key
# at its first ], where the builtins refuse it.
#
# usage: BASH... differential.sh LIBDIR BINDIR SEED CASES BASH...
# LIBDIR holds the builtins, BINDIR the programs; case I has the seed
# SEED + I, for I from 0 below CASES, and CASES 1 runs the case of seed SEED
# alone. $FITBYTES_DIFFERENTIAL_CASES, where set, stands for CASES, to run
# more. One case in $FITBYTES_DIFFERENTIAL_VALGRIND (default 50) also runs
# its builtin script under valgrind, where VALGRIND names it, which must
# find nothing.
# The texts, keys and commands below are shell code for the generated
# scripts, single-quoted on purpose; the tables are read by name, through
# pick's name reference.
# shellcheck disable=SC2016,SC2034,SC1003
set -u
export LC_ALL=C
lib=$1
bin=$2
seed=$3
count=${FITBYTES_DIFFERENTIAL_CASES:-$4}
shift 4
shell=("$@")
every=${FITBYTES_DIFFERENTIAL_VALGRIND:-50}
tmp=$(mktemp -d)
trap '[ -n "${FITBYTES_DIFFERENTIAL_KEEP:-}" ] || rm -rf "$tmp"' EXIT
mkdir "$tmp/a" "$tmp/b" "$tmp/run"
version=$((BASH_VERSINFO[0] * 100 + BASH_VERSINFO[1]))

# Texts that the shell might expand, split or evaluate, and widths of
# every kind that the programs read, those beyond what a variable takes
# among them.
texts=('' a abc abcdefghijklmnopqrstuvwxyz '$(: >ran)' '`: >ran`' 'a[$(: >ran)]' '1+' '1+1'
	'$x' 'x]y' '\' $'\n' $'a\nb\n' - -- --help -v ' 1 ' 1 08 'a b' '*' '[' '"' "'" '%s'
	$'\xff\xfe' $'\x01\x7f' 'é' 'x[1]' '@' '-1')
widths=('' 0 1 2 3 4 5 6 7 10 76 77 100 -1 x 12x ' 7' +8 0x10 1e3)
over=(1073741760 4294967295 99999999999999999999)

# Targets: the word that names it, what declares it first, and the names
# whose declare -p shows what the call did.
plain=(v 'v=old' 'declare -i v=5' 'declare -u v' 'declare -l v=OLD' 'declare -c v'
	'readonly v=r' 'export v=e' 'declare -ux v' 'declare -t v' 'declare -il v=2')
specials=(BASH BASHOPTS BASHPID BASH_ALIASES BASH_ARGC BASH_ARGV BASH_ARGV0 BASH_CMDS
	BASH_COMMAND BASH_COMPAT BASH_ENV BASH_EXECUTION_STRING BASH_LINENO
	BASH_LOADABLES_PATH BASH_REMATCH BASH_SOURCE BASH_SUBSHELL BASH_VERSINFO
	BASH_VERSION BASH_XTRACEFD CDPATH CHILD_MAX COLUMNS COMP_WORDBREAKS COMP_WORDS
	COMPREPLY DIRSTACK EPOCHREALTIME EPOCHSECONDS EUID EXECIGNORE FIGNORE FUNCNAME
	FUNCNEST GLOBIGNORE GLOBSORT GROUPS HISTCMD HISTCONTROL HISTFILE HISTFILESIZE
	HISTIGNORE HISTSIZE HISTTIMEFORMAT HOME HOSTFILE HOSTNAME IFS IGNOREEOF LANG
	LC_ALL LC_COLLATE LC_CTYPE LC_MESSAGES LC_NUMERIC LC_TIME LINENO LINES MAIL
	MAILCHECK MAILPATH OLDPWD OPTARG OPTERR OPTIND PATH PIPESTATUS POSIXLY_CORRECT
	PPID PROMPT_COMMAND PS1 PS4 PWD RANDOM REPLY SECONDS SHELL SHELLOPTS SHLVL
	SRANDOM TEXTDOMAIN TEXTDOMAINDIR TIMEFORMAT TMOUT TZ UID histchars _)
# Those with functions of their own for reading or assigning them.
dynamic=(SECONDS RANDOM SRANDOM LINENO BASH_ARGV0 BASH_CMDS BASH_ALIASES GROUPS DIRSTACK
	FUNCNAME BASH_SUBSHELL HISTCMD EPOCHSECONDS BASHPID COMP_WORDBREAKS)
# Values that change by themselves, not by the call: shown, but not compared.
moving='^declare -[-a-zA-Z]+ (BASH_COMMAND|BASHPID|EPOCHREALTIME|EPOCHSECONDS|PPID|SRANDOM|_)='
# Subscripts; some unload the builtins while the call is binding.
keys=(1 0 -1 -9 'i+1' '1+1' '$k' ' 1 ' '$(echo 1)' '"' "'" '\' 'a b' '@' '*' '' '[' 'x]y' ']'
	'x[1]' '$nope' '1+' k '$(kill -USR1 $$; echo 1)')
((version < 503)) || keys+=('${ enable -d midclip midclip_to padfront padfront_to; echo 1; }')

# pick VAR ARRAY: VAR set to an element of ARRAY. RANDOM is read in this
# shell alone: a subshell reseeds it.
pick() {
	local -n into=$1 from=$2
	into=${from[RANDOM % ${#from[@]}]}
}
chance() { ((RANDOM % 100 < $1)); }

# The case of the seed $1, as the pair a/case, b/case under $tmp. Sets
# $kind (to, or print) and $names.
generate() {
	RANDOM=$1
	local prog=midclip text width word setup ref state wrap key decl
	local expand_once=no
	chance 50 || prog=padfront
	pick text texts
	local more i
	if chance 30; then
		for i in 1 2; do
			pick more texts
			text+=$more
		done
	fi
	if chance 20; then
		# Random bytes, any but the zero byte.
		text=
		for ((i = RANDOM % 40; i > 0; i--)); do
			printf -v more %x $((RANDOM % 255 + 1))
			printf -v more %b "\\x$more"
			text+=$more
		done
	fi
	pick width widths
	chance 20 && width=$((RANDOM % 200))
	local fails=no
	kind=to
	chance 25 && kind=print

	state=('RANDOM=1' 'k=1 x=X i=0' "trap 'enable -d midclip midclip_to padfront padfront_to' USR1")
	chance 20 && state+=('set -u')
	chance 20 && state+=('set -e')
	chance 10 && state+=('set -o posix')
	chance 15 && state+=("trap 'echo \"ERR \$?\"' ERR")
	chance 15 && state+=("trap 'echo \"EXIT \$?\"' EXIT")
	chance 10 && state+=("trap 'echo RETURN' RETURN")
	chance 10 && state+=("trap ': \$((debug++))' DEBUG")
	if chance 20; then
		expand_once=yes
		state+=('shopt -s assoc_expand_once 2>/dev/null || shopt -s array_expand_once')
	fi

	# The arguments after the target: the text and the width, fewer, or
	# one more.
	local args='"$t" "$w"'
	case $((RANDOM % 10)) in
	0) args= ;;
	1) args='"$t"' ;;
	2) args='"$t" "$w" extra' ;;
	esac
	if [[ $args == *'"$w"'* ]] && chance 10; then
		pick width over
		fails=yes
	fi
	# A printed width of a gigabyte takes too long; beyond 4294967294 it
	# fails at once.
	[ $kind = print ] && [ $fails = yes ] && width=4294967295

	names=()
	setup=
	if [ $kind = to ]; then
		local which=$((RANDOM % 8))
		[ $fails = no ] || which=0
		case $which in
		0) word=v names=(v); pick setup plain ;;
		1) pick key keys; word="a[$key]" setup="declare -a a=(zero one two)"; names=(a) ;;
		2) pick key keys; word="m[$key]" setup="declare -A m=([k]=old [1]=one)"; names=(m) ;;
		3)
			word=r names=(r v a)
			pick setup plain
			case $((RANDOM % 4)) in
			0) setup+="; declare -n r=v" ;;
			1) setup+="; declare -a a=(x y); declare -n r='a[1]'" ;;
			2) setup+="; declare -n r2=v; declare -n r=r2"; names+=(r2) ;;
			3) pick ref specials; setup+="; declare -n r=$ref"; names+=("$ref") ;;
			esac ;;
		4 | 6 | 7) pick word specials
			! chance 50 || pick word dynamic
			names=("$word")
			! chance 30 || { pick key keys; word+="[$key]"; }
			[ "$word" != TZ ] || ! chance 50 || setup='export TZ=UTC0' ;;
		5) word=v names=(v)
			pick decl plain
			decl=$(sed 's/^declare //; s/^readonly /-r /; s/^export /-x /' <<<"$decl")
			setup="f() { local $decl; CALL; declare -p v; }" ;;
		esac
		# Under the expand-once option, bash 5.1's printf -v cuts a key at
		# its first ]: a difference that the manual pages document.
		[[ $version -lt 502 && $expand_once = yes && $word == *\[*\]*\]* ]] && word=v names=(v)
		# A name longer than any that bash's own variables have.
		if chance 2; then
			printf -v word '%300s' ''
			word=${word// /v} names=("$word")
		fi
		chance 15 && word="'$word'"
		# A subscript that unloads the builtins is quoted, for the call
		# to expand it while it binds: unquoted, the shell would expand
		# it first, and the call would find no builtin.
		[[ $word != *'enable -d'* && $word != *'kill -USR1'* || $word == \'* ]] || word="'$word'"
		# The name from a variable: quoted, so that its subscript is
		# expanded by the call rather than by the assignment to n.
		if chance 10; then
			[[ $word == \'* ]] || printf -v word %q "$word"
			setup+="${setup:+; }n=$word" word='"$n"'
		fi
	else
		word=
	fi

	# What is run, with the builtin (a) and with what it stands for (b).
	local a b
	if [ $kind = to ]; then
		a="${prog}_to $word $args"
		if [ $fails = yes ]; then
			b=false
		else
			b="printf -v $word %s \"\${x%/*}\""
		fi
	else
		a="$prog $args"
		b="\"\$bin/$prog\" $args"
	fi
	pick wrap wraps
	# eval's single quotes would take away the quotes of such a subscript.
	[[ $wrap != eval* || $word != *'enable -d'* && $word != *'kill -USR1'* ]] || wrap=CALL
	[[ $version -lt 503 && $wrap == *'${ '* ]] && wrap=CALL
	[ $kind = to ] || [[ $wrap != *lastpipe* ]] || wrap=CALL
	# A reader that goes away before the end of a long result.
	if [[ $kind$args == print*'"$w"'* ]] && chance 15; then
		wrap='CALL | head -c 1'
		width=200000
	fi
	[[ $setup == *CALL* ]] && wrap=f
	local run
	[ $fails = yes ] && run=':' || run="\"\$bin/$prog\" $args"
	for side in a b; do
		local cmd=${!side}
		local body=${wrap//CALL/$cmd}
		local s=${setup//CALL/$cmd}
		{
			echo 'enable -f "$lib/midclip" midclip midclip_to && enable -f "$lib/padfront" padfront padfront_to || exit 99'
			printf 't=%q; w=%q; bin=%q\n' "$text" "$width" "$bin"
			printf '%s\n' "${state[@]}"
			[ -z "$s" ] || printf '%s\n' "$s"
			# The program's bytes, taken on both sides alike.
			echo "x=\$($run; printf /); $body"
			echo 'echo "status $? ${PIPESTATUS[*]}"'
			[ ${#names[@]} -eq 0 ] || echo "declare -p ${names[*]} 2>&1"
			echo 'echo "debug ${debug-}"'
			echo '[ ! -e ran ] || echo "a text ran"'
		} >"$tmp/$side/case"
	done
}

# How a call is made: CALL stands for it.
wraps=(CALL CALL CALL 'command CALL' "eval 'CALL'" '( CALL; echo "sub $?" )' '! CALL'
	'CALL && echo and' 'CALL || echo or' 'if CALL; then echo then; fi' 'CALL | cat'
	': | { CALL; }' 'shopt -s lastpipe; : | CALL; echo "pipe $?"' 'CALL >/dev/full'
	'CALL >&-' 'CALL | head -c 1' ': ${ CALL; }; echo "funsub $?"' 'f() { CALL; }; f'
	'CALL 2>&1')

# run SIDE: the case's script on SIDE, its output normalised: the name of
# what gave a message is left out. Both sides run in one folder, which
# the shell's own variables show (PWD, DIRSTACK).
run() {
	cp "$tmp/$1/case" "$tmp/run/case"
	(cd "$tmp/run" && rm -f ran && lib=$lib "${shell[@]}" case >"$tmp/$1/out" 2>"$tmp/$1/err"
		echo "exit $?" >>"$tmp/$1/out")
	cat "$tmp/$1/out" "$tmp/$1/err" |
		sed -E 's/^(case: line [0-9]+: )(midclip_to|padfront_to|midclip|padfront|printf|[^:]*\/(midclip|padfront)): /\1/' |
		grep -Ev "$moving" >"$tmp/$1/shown"
}

# same SEED: whether the pair of the case SEED agrees.
same() {
	generate "$1"
	run a
	run b
	cmp -s "$tmp/a/shown" "$tmp/b/shown"
}

cases=0
fails=0
for ((i = 0; i < count; i++)); do
	s=$((seed + i))
	cases=$((cases + 1))
	if ! same "$s" && ! same "$s"; then
		fails=$((fails + 1))
		{
			echo "FAIL: seed $s differs ($kind): differential.sh LIBDIR BINDIR $s 1 BASH"
			echo "-- with the builtin:"
			cat "$tmp/a/case"
			echo "-- with what it stands for:"
			cat "$tmp/b/case"
			diff "$tmp/a/shown" "$tmp/b/shown"
		} >&2
	fi
	if [ -n "${VALGRIND:-}" ] && ((s % every == 0)); then
		(cd "$tmp/run" && lib=$lib "$VALGRIND" -q --error-exitcode=99 --log-file=../valgrind \
			"${shell[@]}" case >/dev/null 2>&1)
		if [ -s "$tmp/valgrind" ]; then
			fails=$((fails + 1))
			echo "FAIL: seed $s under valgrind:" >&2
			cat "$tmp/valgrind" "$tmp/a/case" >&2
		fi
	fi
done
echo "differential: $cases cases from seed $seed in bash $BASH_VERSION, $fails differ"
[ "$fails" -eq 0 ]
