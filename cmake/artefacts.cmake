# The file names of a release's artefacts, derived here alone: the builds
# that make them include this file, and the scripts that gather and check
# them read the names through cmake -P cmake/cross.cmake artefacts VERSION.
#
# fitbytes_artefact(OUT KIND VERSION TARGET): the name of the artefact of
# KIND for TARGET: deb (TARGET a Debian architecture), tarball (a musl
# triplet), rpm and rpm-bash (an RPM architecture), arch (an Arch Linux
# architecture), source and oci, the container image of every static
# build (no TARGET).
function(fitbytes_artefact out kind version target)
	if(kind STREQUAL "deb")
		set(name fitbytes_${version}_${target}.deb)
	elseif(kind STREQUAL "tarball")
		set(name fitbytes-${version}-${target}.tar.gz)
	elseif(kind STREQUAL "rpm")
		set(name fitbytes-${version}-1.${target}.rpm)
	elseif(kind STREQUAL "rpm-bash")
		set(name fitbytes-bash-${version}-1.${target}.rpm)
	elseif(kind STREQUAL "arch")
		set(name fitbytes-${version}-1-${target}.pkg.tar.zst)
	elseif(kind STREQUAL "source")
		set(name fitbytes-${version}.tar.gz)
	elseif(kind STREQUAL "oci")
		set(name fitbytes-${version}-oci.tar)
	else()
		message(FATAL_ERROR "no artefact of kind ${kind}")
	endif()
	set(${out} ${name} PARENT_SCOPE)
endfunction()
