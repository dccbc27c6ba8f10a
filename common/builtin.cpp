// A program run as two bash loadable builtins: its source is compiled again
// with main named tool_main, and this file is its host inside the shell.
// NAME prints as the program does; NAME_to VAR puts the same bytes into the
// shell variable VAR, as printf -v does, which costs no subshell where
// $(NAME ...) would. Compiled once per program, with BUILTIN_ID (its name,
// a bare word) and BUILTIN_SUMMARY (what it does, without a full stop)
// defined.
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include "bashabi.h"
#include "cli.h"

int tool_main(int argc, char *argv[]);

#define STRING_(x) #x
#define STRING(x) STRING_(x)
#define JOIN_(a, b) a##b
#define JOIN(a, b) JOIN_(a, b)
#define NAME STRING(BUILTIN_ID)
#define NAME_TO NAME "_to"

// The longest value the shell is given: 2^30 - 65 bytes. bash keeps some
// lengths in an int: bash 5.1 grows the buffer of an expansion by doubling
// it in one, so expanding a longer value in double quotes ("$v") ends the
// shell; 5.2 and 5.3 go up to INT_MAX bytes. Every bash gets the same limit.
constexpr size_t value_max = (size_t{1} << 30) - 65;
// Before a value is bound, a block of its size must be had for each copy
// that the shell makes of it at once, and one of this size besides for what
// the shell needs while it binds: it takes them from an allocator that ends
// the shell when it fails. Blocks of the copies' own size are asked for, as
// an allocator may hold blocks of a size in a larger mapping of their own
// (musl's does).
constexpr size_t copy_slack = 64 * 1024;
constexpr int most_copies = 5;

// Where an assigning call binds its result: the variable, and the flags
// that printf -v binds it with.
struct target {
	char *name;
	int flags;
};

// The running call's target; null while a builtin prints. Each call saves
// it on the shell's unwind-protect list before setting its own, and the
// list puts it back both when the call returns and when bash leaves the
// call by a long jump (an arithmetic error while binding, an interrupt):
// no call ever sees another's, whose words may be gone.
static const target *current;

size_t out_max()
{
	return current != nullptr ? value_max : width_max;
}

// A signal that the shell acts on has come: Ctrl-C, a terminating signal,
// a trapped one. The shell deals with it once the builtin returns. A child
// that exits is no reason to stop.
static bool shell_signalled()
{
	if (interrupt_state != 0 || terminating_signal != 0)
		return true;
	for (int sig = 1; sig < NSIG; sig++)
		if (sig != SIGCHLD && pending_traps[sig] != 0)
			return true;
	return false;
}

// Variables whose assignment sets the shell to copy the value again (to
// set the locale, a list of patterns, the mail files to watch, a command's
// path, $0...), with how many copies it holds at once, the variable's own
// among them; an element of BASH_ALIASES or BASH_CMDS takes one more, as
// any element does. TZ makes them only when exported, as the shell then
// rebuilds the environment for the C library to read.
struct special {
	const char *name;
	int copies;
	int attributes;	// those it needs for the copies: 0 for none
};
constexpr special specials[] = {
	{ "BASH_ARGV0", 2, 0 }, { "COMP_WORDBREAKS", 2, 0 }, { "HISTCONTROL", 2, 0 },
	{ "LANG", 2, 0 }, { "LC_ALL", 2, 0 }, { "TEXTDOMAIN", 2, 0 },
	{ "TEXTDOMAINDIR", 2, 0 },
	{ "BASH_ALIASES", 2, 0 }, { "BASH_CMDS", 2, 0 }, { "EXECIGNORE", 3, 0 },
	{ "GLOBIGNORE", 3, 0 }, { "HISTIGNORE", 3, 0 }, { "MAIL", 3, 0 },
	{ "TZ", 3, att_exported },
	{ "MAILPATH", 4, 0 },
};

// The longest variable name looked up, and the most name references
// followed, before the most copies are assumed.
constexpr size_t name_room = 256;
constexpr int nameref_depth = 8;

// How many copies of the value bash holds at once while binding it to
// NAME: one for a plain variable; one more for an array element, which
// the array copies again; three for a declare -u, -l or -c variable, whose
// case change takes a block of twice the value's size besides a copy; and
// three for a declare -i one, whose evaluation copies the expression and
// each of its words; or, where more, what a special variable takes. A name
// reference counts as what it leads to. The lookup runs no value function
// of a dynamic variable and changes nothing: a value function would change
// the shell (use up a random number, make SECONDS an integer).
static int copies_of(const char *name, int depth)
{
	const char *subscript = strchr(name, '[');
	size_t len = subscript != nullptr ? static_cast<size_t>(subscript - name) : strlen(name);
	if (len >= name_room)
		return most_copies;
	char base[name_room];
	memcpy(base, name, len);
	base[len] = '\0';

	struct variable *v = find_tempenv_variable(base);
	if (v == nullptr)
		v = var_lookup(base, shell_variables);
	int attributes = v != nullptr ? v->attributes : 0;
	if ((attributes & att_nameref) != 0)
		return subscript == nullptr && depth < nameref_depth && v->value != nullptr ?
		    copies_of(v->value, depth + 1) : most_copies;

	int copies = 1;
	for (const special &s : specials)
		if (strcmp(base, s.name) == 0 && (attributes & s.attributes) == s.attributes)
			copies = s.copies;
	if ((attributes & (att_uppercase | att_lowercase | att_capcase | att_integer)) != 0 &&
	    copies < 3)
		copies = 3;
	if (subscript != nullptr || (attributes & (att_array | att_assoc)) != 0)
		copies++;
	return copies < most_copies ? copies : most_copies;
}

// malloc through a pointer the compiler cannot see through: blocks that
// are only allocated and freed are otherwise taken away, and their test
// with them.
static void *(*volatile probe_malloc)(size_t) = malloc;

// Whether the shell's copies of a value of n bytes will fit. A failure
// there would end the shell, where this ends one call with status 1.
static bool room_for_copies(size_t n, int copies)
{
	if (n > value_max)
		return false;
	void *block[most_copies + 1] = {};
	bool ok = (block[0] = probe_malloc(copy_slack)) != nullptr;
	for (int i = 1; i <= copies && ok; i++)
		ok = (block[i] = probe_malloc(n + 1)) != nullptr;
	for (void *b : block)
		free(b);
	return ok;
}

// Bind the result to the target, the shell's messages and all, as
// printf -v does. Should the shell leave by a long jump while it binds,
// it frees the buffer that the run would have freed.
static bool assign(const char *buf, size_t n)
{
	if (!room_for_copies(n, copies_of(current->name, 0)))
		return false;
	char *value = const_cast<char *>(buf);
	add_unwind_protect(free, value);
	struct variable *v = builtin_bind_variable(current->name, value, current->flags);
	remove_unwind_protect();
	stupidly_hack_special_variables(current->name);
	return v != nullptr && (v->attributes & (att_readonly | att_noassign)) == 0;
}

// Standard output belongs to the shell: it stays open, and bash flushes its
// own buffer after every builtin, so a write(2) lands in order with echo's
// and printf's output.
bool out_write(const char *buf, size_t n)
{
	if (current != nullptr)
		return assign(buf, n);
	return out_all(buf, n, shell_signalled);
}

static char name[] = NAME;
static char name_to[] = NAME_TO;

// Every word is handed on as the program would see it, --help and -- among
// them: no option parsing. The programs read no argument after the width,
// so two words are all that is passed. TO is where the result goes; null
// prints it.
static int run(word_list *words, const target *to)
{
	constexpr int most = 3;
	char *argv[most + 1] = { name, nullptr, nullptr, nullptr };
	int argc = 1;

	for (; words != nullptr && argc < most; words = words->next)
		argv[argc++] = words->word->word;

	begin_unwind_frame(name);
	unwind_protect_mem(reinterpret_cast<char *>(&current), sizeof current);
	current = to;
	int status = tool_main(argc, argv);
	run_unwind_frame(name);
	// A terminating signal that came meanwhile, such as the SIGPIPE of a
	// reader that went away where the shell catches it (for an EXIT trap,
	// or as an interactive shell), ends the shell now, as after its own
	// printf, rather than pass for a failed call.
	if (terminating_signal != 0)
		termsig_handler(terminating_signal);
	return status == 0 ? EXECUTION_SUCCESS : EXECUTION_FAILURE;
}

static int run_print(word_list *words)
{
	return run(words, nullptr);
}

// Whether subscripts are expanded once only, by whichever variable the
// running bash's shell option sets.
static bool expand_once()
{
	int *option = &assoc_expand_once != nullptr ? &assoc_expand_once : &array_expand_once;
	return option != nullptr && *option != 0;
}

// NAME_to VAR [text [width]]: VAR is checked as printf -v checks it, under
// the same shell option, so a mistake in the call gets the shell's own
// message and status.
static int run_to(word_list *words)
{
	if (words == nullptr) {
		builtin_usage();
		return EX_USAGE;
	}
	target to = { words->word->word, 0 };
	int check = 0;
	if (expand_once()) {
		check = VA_NOEXPAND;
		to.flags = ASS_NOEXPAND;
		if ((words->word->flags & W_ARRAYREF) != 0) {
			check |= VA_ONEWORD;
			to.flags |= ASS_ONEWORD;
		}
	}
	if (!legal_identifier(to.name) && !valid_array_reference(to.name, check)) {
		sh_invalidid(to.name);
		return EX_USAGE;
	}
	return run(words->next, &to);
}

static char summary[] = BUILTIN_SUMMARY ".";
static char summary_to[] = BUILTIN_SUMMARY ", into a shell variable.";
static char doc_names_to[] = NAME_TO " var [text [width]] puts the same bytes into var.";
static char doc_var_1[] = "Sets var to exactly the bytes that " NAME " [text [width]]";
static char doc_var_2[] = "prints, and prints nothing. var may be an array element";
static char doc_var_3[] = "or a name reference, as with printf -v.";
static char blank[] = "";
static char *doc[] = { summary, blank, doc_names_to, nullptr };
static char *doc_to[] = { summary_to, blank, doc_var_1, doc_var_2, doc_var_3, nullptr };

extern "C" {
__attribute__((visibility("default"))) struct builtin JOIN(BUILTIN_ID, _struct) = {
	name, run_print, BUILTIN_ENABLED, doc, NAME " [text [width]]", nullptr,
};
__attribute__((visibility("default"))) struct builtin JOIN(BUILTIN_ID, _to_struct) = {
	name_to, run_to, BUILTIN_ENABLED | ARRAYREF_BUILTIN, doc_to, NAME_TO " var [text [width]]", nullptr,
};
}
