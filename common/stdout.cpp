// The programs' edge: standard output is theirs to close.
#include <unistd.h>

#include "cli.h"

size_t out_max()
{
	return width_max;
}

bool out_write(const char *buf, size_t n)
{
	bool ok = out_all(buf, n, nullptr);

	// Some file systems (NFS among them) report a lost write only when the
	// file is closed.
	if (close(STDOUT_FILENO) != 0)
		ok = false;
	return ok;
}
