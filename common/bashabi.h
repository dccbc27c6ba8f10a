// The little of bash's interface for loadable builtins that the builtins
// use, declared here rather than taken from bash's own headers: those are
// GPL, and would make the builtins' files GPL too, where these stay ISC;
// and any machine with a bash builds the builtins, with no headers of bash
// of its architecture to install. bash has kept every layout below since
// before 4.4, and exports every name from 5.1 to 5.3 alike, but for the
// option variable whose name 5.3 changed.
#ifndef BASHABI_H
#define BASHABI_H

#include <signal.h>

extern "C" {

// A word of a command, and the list of them that a builtin is handed.
// bash 5.2 and later mark a word W_ARRAYREF when it is a valid array
// reference handed to a builtin flagged ARRAYREF_BUILTIN; bash 5.1 never
// sets that bit.
struct word_desc {
	char *word;
	int flags;
};
constexpr int W_ARRAYREF = 1 << 9;
struct word_list {
	struct word_list *next;
	struct word_desc *word;
};

typedef int sh_builtin_func_t(struct word_list *);

// What a loadable builtin exports, as NAME_struct: enable -f finds it there.
struct builtin {
	char *name;
	sh_builtin_func_t *function;
	int flags;
	char *const *long_doc;
	const char *short_doc;
	char *handle;
};
constexpr int BUILTIN_ENABLED = 0x01;
constexpr int ARRAYREF_BUILTIN = 0x80;

// A builtin's statuses. bash shows EX_USAGE as 2, a mistake in the call.
constexpr int EXECUTION_SUCCESS = 0;
constexpr int EXECUTION_FAILURE = 1;
constexpr int EX_USAGE = 258;

// A shell variable; only its attributes are read here: those that make
// bash copy a value more than once while binding it.
struct variable {
	char *name;
	char *value;
	char *exportstr;
	void *dynamic_value;
	void *assign_func;
	int attributes;
	int context;
};
constexpr int att_exported = 0x0000001;
constexpr int att_readonly = 0x0000002;
constexpr int att_array = 0x0000004;
constexpr int att_integer = 0x0000010;
constexpr int att_assoc = 0x0000040;
constexpr int att_uppercase = 0x0000100;
constexpr int att_lowercase = 0x0000200;
constexpr int att_capcase = 0x0000400;
constexpr int att_nameref = 0x0000800;
constexpr int att_noassign = 0x0004000;

// The variable NAME as the shell holds it, a name reference itself rather
// than what it refers to, and a dynamic one (SECONDS, RANDOM) without running
// its value function: first among the variables of the running command's
// own environment, then in each scope from the current one outwards. Null
// when there is none.
struct var_context;
extern struct var_context *shell_variables;
struct variable *find_tempenv_variable(const char *name);
struct variable *var_lookup(const char *name, struct var_context *scopes);

// Assign VALUE to NAME, a variable, an array element or a name reference,
// as read -a and printf -v do: NAME must have passed legal_identifier or
// valid_array_reference. FLAGS are the ASS_ values below, which printf -v
// passes when the shell option assoc_expand_once (bash 5.3's
// array_expand_once) is set. An arithmetic error in the value or the
// subscript leaves the builtin by a long jump, after the shell has run the
// unwind-protect list. The shell copies VALUE with an allocator that ends
// the shell when it fails. Returns the variable, or null after a message
// (a bad subscript); a read-only one comes back unchanged, after one too.
struct variable *builtin_bind_variable(char *name, char *value, int flags);
// What an assignment to one of the shell's special variables (LC_ALL,
// HISTSIZE...) must set off.
void stupidly_hack_special_variables(char *name);
int legal_identifier(const char *name);
int valid_array_reference(const char *name, int flags);
constexpr int VA_NOEXPAND = 0x001;
constexpr int VA_ONEWORD = 0x002;
constexpr int ASS_NOEXPAND = 0x0080;
constexpr int ASS_ONEWORD = 0x1000;	// bash 5.2 and later
// Whether subscripts are expanded only once: the option's variable, which
// bash 5.1 and 5.2 name assoc_expand_once, and 5.3 array_expand_once (5.1
// and 5.2 also have an array_expand_once that means something else).
// Weak: whichever the running bash lacks is null.
extern int assoc_expand_once __attribute__((weak));
extern int array_expand_once __attribute__((weak));

// The unwind-protect list: what the shell runs when it jumps back to its
// top level, and what a frame runs when it ends. A frame begins with a
// tag; run_unwind_frame runs and drops every entry down to the newest
// frame of that tag. unwind_protect_mem saves SIZE bytes at ADDR, to be
// put back when its entry runs. remove_unwind_protect drops the newest
// entry without running it.
void begin_unwind_frame(char *tag);
void run_unwind_frame(char *tag);
void add_unwind_protect(void (*cleanup)(void *), void *arg);
void remove_unwind_protect(void);
void unwind_protect_mem(char *addr, int size);

// The shell's own messages: a word that is not a name; the usage line of
// the running builtin.
void sh_invalidid(char *name);
void builtin_usage(void);

// Signals that have come and that the shell acts on once the builtin
// returns: an interrupt, a terminating signal, pending traps by number.
// termsig_handler acts on a terminating signal now: it runs the EXIT trap
// and ends the shell by that signal.
extern volatile sig_atomic_t interrupt_state;
extern volatile sig_atomic_t terminating_signal;
extern int pending_traps[];
void termsig_handler(int sig);

}

#endif
