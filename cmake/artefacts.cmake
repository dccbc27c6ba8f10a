# The file names of a release, derived here alone: the builds that make the
# artefacts include this file, and the scripts that gather and check them
# read the names through cmake/targets.cmake (packaging/lib.sh: artefacts,
# artefact, release_version).
#
# fitbytes_artefact(OUT KIND VERSION TARGET): the name of the file of KIND
# for TARGET: deb (TARGET a Debian architecture), tarball (a musl
# triplet), rpm and rpm-bash (an RPM architecture), archlinux (an Arch
# Linux architecture); source, oci (the container image of every static
# build), sbom, buildinfo (the build record) and sums (SHA256SUMS), with no
# TARGET; signature, the detached signature of the file TARGET.
function(fitbytes_artefact out kind version target)
	if(kind STREQUAL "deb")
		set(name fitbytes_${version}_${target}.deb)
	elseif(kind STREQUAL "tarball")
		set(name fitbytes-${version}-${target}.tar.gz)
	elseif(kind STREQUAL "rpm")
		set(name fitbytes-${version}-1.${target}.rpm)
	elseif(kind STREQUAL "rpm-bash")
		set(name fitbytes-bash-${version}-1.${target}.rpm)
	elseif(kind STREQUAL "archlinux")
		set(name fitbytes-${version}-1-${target}.pkg.tar.zst)
	elseif(kind STREQUAL "source")
		set(name fitbytes-${version}.tar.gz)
	elseif(kind STREQUAL "oci")
		set(name fitbytes-${version}-oci.tar)
	elseif(kind STREQUAL "sbom")
		set(name fitbytes-${version}.cdx.json)
	elseif(kind STREQUAL "buildinfo")
		set(name fitbytes-${version}.buildinfo)
	elseif(kind STREQUAL "sums")
		set(name SHA256SUMS)
	elseif(kind STREQUAL "signature")
		set(name ${target}.asc)
	else()
		message(FATAL_ERROR "no artefact of kind ${kind}")
	endif()
	set(${out} ${name} PARENT_SCOPE)
endfunction()
