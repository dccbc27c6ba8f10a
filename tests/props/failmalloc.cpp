// Preloaded (LD_PRELOAD), makes malloc fail with ENOMEM for every block of
// exactly $FITBYTES_FAIL_MALLOC bytes; the others come from glibc's own, so
// that the program's exit (gcov's counts among it) has what it needs.
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>

extern "C" void *__libc_malloc(size_t n);

extern "C" void *malloc(size_t n)
{
	const char *size = getenv("FITBYTES_FAIL_MALLOC");
	if (size != nullptr && n == strtoull(size, nullptr, 10)) {
		errno = ENOMEM;
		return nullptr;
	}
	return __libc_malloc(n);
}
