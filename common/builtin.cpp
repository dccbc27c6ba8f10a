// A program run as two bash loadable builtins: its source is compiled again
// with main named tool_main, and this file is its host inside the shell.
// NAME prints as the program does; NAME_to VAR puts the same bytes into the
// shell variable VAR, as printf -v does, which costs no subshell where
// $(NAME ...) would. Compiled once per program, with BUILTIN_ID (its name,
// a bare word) and BUILTIN_SUMMARY (what it does, without a full stop)
// defined.
#include <signal.h>
#include <stdlib.h>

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
// Before a large value is bound, a block this much bigger than it must be
// had: the shell's copy of it takes one of the value's size from an
// allocator that ends the shell when it fails.
constexpr size_t large_value = 64 * 1024;
constexpr size_t copy_slack = 64 * 1024;

// The variable that an assigning call binds its result to; none while the
// builtin prints.
static char *assign_to;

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

// malloc through a pointer the compiler cannot see through: a block that is
// only allocated and freed is otherwise taken away, and its test with it.
static void *(*volatile probe_malloc)(size_t) = malloc;

// Whether the shell's copy of a value of n bytes will fit. A failure there
// would end the shell, where this ends one call with status 1.
static bool room_for_copy(size_t n)
{
	if (n > value_max)
		return false;
	if (n < large_value)
		return true;
	void *block = probe_malloc(n + copy_slack);
	free(block);
	return block != nullptr;
}

// Bind the result to the variable, the shell's messages and all, as
// printf -v does.
static bool assign(const char *buf, size_t n)
{
	if (!room_for_copy(n))
		return false;
	struct variable *v = builtin_bind_variable(assign_to, const_cast<char *>(buf), 0);
	stupidly_hack_special_variables(assign_to);
	return v != nullptr && (v->attributes & (att_readonly | att_noassign)) == 0;
}

// Standard output belongs to the shell: it stays open, and bash flushes its
// own buffer after every builtin, so a write(2) lands in order with echo's
// and printf's output.
bool out_write(const char *buf, size_t n)
{
	if (assign_to != nullptr)
		return assign(buf, n);
	return out_all(buf, n, shell_signalled);
}

static char name[] = NAME;
static char name_to[] = NAME_TO;

// Every word is handed on as the program would see it, --help and -- among
// them: no option parsing. The programs read no argument after the width,
// so two words are all that is passed.
static int run(word_list *words)
{
	constexpr int most = 3;
	char *argv[most + 1] = { name, nullptr, nullptr, nullptr };
	int argc = 1;

	for (; words != nullptr && argc < most; words = words->next)
		argv[argc++] = words->word->word;
	return tool_main(argc, argv) == 0 ? EXECUTION_SUCCESS : EXECUTION_FAILURE;
}

// NAME_to VAR [text [width]]: VAR is checked as printf -v checks it, so a
// mistake in the call gets the shell's own message and status.
static int run_to(word_list *words)
{
	if (words == nullptr) {
		builtin_usage();
		return EX_USAGE;
	}
	char *var = words->word->word;
	if (!legal_identifier(var) && !valid_array_reference(var, 0)) {
		sh_invalidid(var);
		return EX_USAGE;
	}
	assign_to = var;
	int status = run(words->next);
	assign_to = nullptr;
	return status;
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
	name, run, BUILTIN_ENABLED, doc, NAME " [text [width]]", nullptr,
};
__attribute__((visibility("default"))) struct builtin JOIN(BUILTIN_ID, _to_struct) = {
	name_to, run_to, BUILTIN_ENABLED, doc_to, NAME_TO " var [text [width]]", nullptr,
};
}
