// The little of bash's interface for loadable builtins that the builtins
// use, declared here rather than taken from bash's own headers: those are
// GPL, and would make the builtins' files GPL too, where these stay ISC;
// and any machine with a bash builds the builtins, with no headers of bash
// of its architecture to install. bash has kept every layout below since
// before 4.4, and exports every name from 5.1 to 5.3 alike.
#ifndef BASHABI_H
#define BASHABI_H

#include <signal.h>

extern "C" {

// A word of a command, and the list of them that a builtin is handed.
struct word_desc {
	char *word;
	int flags;
};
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

// A builtin's statuses. bash shows EX_USAGE as 2, a mistake in the call.
constexpr int EXECUTION_SUCCESS = 0;
constexpr int EXECUTION_FAILURE = 1;
constexpr int EX_USAGE = 258;

// A shell variable; only its attributes are read here.
struct variable {
	char *name;
	char *value;
	char *exportstr;
	void *dynamic_value;
	void *assign_func;
	int attributes;
	int context;
};
constexpr int att_readonly = 0x0000002;
constexpr int att_noassign = 0x0004000;

// Assign VALUE to NAME, a variable, an array element or a name reference,
// as read -a and printf -v do: NAME must have passed legal_identifier or
// valid_array_reference. The shell copies VALUE with an allocator that ends
// the shell when it fails. Returns the variable, or null after a message
// (a bad subscript); a read-only one comes back unchanged, after one too.
struct variable *builtin_bind_variable(char *name, char *value, int flags);
// What an assignment to one of the shell's special variables (LC_ALL,
// HISTSIZE...) must set off.
void stupidly_hack_special_variables(char *name);
int legal_identifier(const char *name);
int valid_array_reference(const char *name, int flags);

// The shell's own messages: a word that is not a name; the usage line of
// the running builtin.
void sh_invalidid(char *name);
void builtin_usage(void);

// Signals that have come and that the shell acts on once the builtin
// returns: an interrupt, a terminating signal, pending traps by number.
extern volatile sig_atomic_t interrupt_state;
extern volatile sig_atomic_t terminating_signal;
extern int pending_traps[];

}

#endif
