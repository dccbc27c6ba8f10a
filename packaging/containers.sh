# shellcheck shell=bash
# The container tools (buildah, skopeo, podman) with state and settings of
# their own under a scratch folder, never the system's; sourced by what
# makes and checks the release's image. Not executable.
#
# containers SCRATCH COMMAND...: COMMAND in a mount namespace of its own,
# where the tools keep their storage in SCRATCH and /var/lib is
# SCRATCH/var-lib (as root they keep a cache in /var/lib/containers
# whatever their --root says). Needs root. The settings suit a machine
# without systemd or cgroups v2: runc, the vfs driver, cgroupfs, and low
# limits on open files and processes.
containers() {
	local scratch=$1
	shift
	mkdir -p "$scratch/var-lib" "$scratch/storage" "$scratch/run" "$scratch/tmp"
	cat >"$scratch/storage.conf" <<CONF
[storage]
driver = "vfs"
graphroot = "$scratch/storage"
runroot = "$scratch/run"
CONF
	cat >"$scratch/containers.conf" <<CONF
[containers]
default_ulimits = ["nofile=1024:1024", "nproc=512:512"]
[engine]
runtime = "runc"
cgroup_manager = "cgroupfs"
events_logger = "none"
CONF
	CONTAINERS_STORAGE_CONF=$scratch/storage.conf CONTAINERS_CONF=$scratch/containers.conf \
		TMPDIR=$scratch/tmp unshare --mount --propagation private \
		sh -c 'mount --bind "$0/var-lib" /var/lib && exec "$@"' "$scratch" "$@"
}
