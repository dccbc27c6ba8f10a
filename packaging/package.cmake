# Release artefacts of a build: a Debian package of both programs (target
# deb), or for a static musl build a tarball of them to unpack anywhere
# (target tarball) and, where the machine has their tools, an RPM (target
# rpm) and an Arch Linux package (target archlinux); and the source tarball
# (target source). Target dist gathers in DIR/dist/ what
# this build ships: a Release build with g++ ships its artefacts, and the
# native one the source tarball too; other builds ship nothing.

# The date of the release in NEWS is the packages'.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/description)
include(${PROJECT_SOURCE_DIR}/cmake/news.cmake)
set(release_date ${fitbytes_release_date})

include(${PROJECT_SOURCE_DIR}/cmake/artefacts.cmake)

set(fitbytes_maintainer "fitbytes maintainers <maintainers@users.noreply.c-seed-60357dd0.example>")

find_program(DPKG dpkg)
find_program(DPKG_DEB dpkg-deb)
find_program(TAR_EXECUTABLE tar)
find_program(RPMBUILD rpmbuild)
find_program(MAKEPKG makepkg)
find_package(Git QUIET)

# The Debian architecture: the target's, or the host's for a native build.
if(NOT FITBYTES_ARCH AND DPKG)
	execute_process(COMMAND ${DPKG} --print-architecture
		OUTPUT_VARIABLE FITBYTES_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

set(artefacts "")
set(depends "")
if(FITBYTES_MUSL_TRIPLET AND TAR_EXECUTABLE)
	# The programs carry musl, whose notice travels with them.
	install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
		DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/fitbytes)
	install(FILES ${FITBYTES_MUSL_COPYRIGHT} RENAME LICENSE.musl
		DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/fitbytes)

	# The bash builtins for any Linux, beside the static programs: the glibc
	# build of this architecture makes them (its portable/ folder), and must
	# be built first; each preset names its own.
	set(FITBYTES_BUILTINS_FROM "" CACHE PATH
		"The glibc build of this architecture, whose portable bash builtins the tarball and packages carry")
	set(builtins_from ${FITBYTES_BUILTINS_FROM}/portable)
	if(FITBYTES_BUILTINS_FROM)
		install(FILES ${builtins_from}/midclip ${builtins_from}/padfront
			DESTINATION lib/bash COMPONENT bash OPTIONAL
			PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
		# The links that bash's enable by name finds the assigning
		# builtins by.
		install(FILES ${builtins_from}/midclip_to ${builtins_from}/padfront_to
			DESTINATION lib/bash COMPONENT bash OPTIONAL)
		# A package of the builtins alone carries the licence too.
		install(FILES ${PROJECT_SOURCE_DIR}/LICENSE COMPONENT bash
			DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/fitbytes)
	endif()
	file(WRITE ${PROJECT_BINARY_DIR}/CMakeFiles/builtins-check.cmake "
foreach(tool midclip padfront midclip_to padfront_to)
	if(NOT EXISTS \"${builtins_from}/\${tool}\")
		message(FATAL_ERROR \"The tarball and packages carry the portable bash builtins of a glibc build of ${FITBYTES_ARCH}, and FITBYTES_BUILTINS_FROM (\\\"${FITBYTES_BUILTINS_FROM}\\\") names none that has \${tool} in its portable/ folder: build one first (the ${FITBYTES_ARCH} preset), and name it with -DFITBYTES_BUILTINS_FROM=DIR\")
	endif()
endforeach()
")
	add_custom_target(builtins_check
		COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/CMakeFiles/builtins-check.cmake
		VERBATIM)

	fitbytes_artefact(tarball tarball ${PROJECT_VERSION} ${FITBYTES_MUSL_TRIPLET})
	string(REGEX REPLACE "\\.tar\\.gz$" "" tarball ${tarball})
	add_custom_target(tarball
		COMMAND ${CMAKE_COMMAND}
			-DSRC=${PROJECT_SOURCE_DIR} -DBIN=${PROJECT_BINARY_DIR}
			-DNAME=${tarball} -DDATE=${release_date}
			-DSTRIP=${CMAKE_STRIP} -DGZIP=${GZIP_EXECUTABLE} -DTAR=${TAR_EXECUTABLE}
			-P ${CMAKE_CURRENT_LIST_DIR}/tarball.cmake
		COMMENT "Making ${PROJECT_BINARY_DIR}/${tarball}.tar.gz"
		VERBATIM)
	add_dependencies(tarball midclip padfront midclip_page padfront_page builtins_check)
	list(APPEND artefacts ${PROJECT_BINARY_DIR}/${tarball}.tar.gz)
	list(APPEND depends tarball)

	# A build without a format's tool skips that format and says so;
	# packaging/release refuses to.
	if(NOT RPMBUILD AND NOT FITBYTES_RPM STREQUAL "-")
		message(STATUS "No RPMs: rpmbuild is missing (apt-get install rpm)")
	elseif(RPMBUILD AND NOT FITBYTES_RPM STREQUAL "-")
		include(${CMAKE_CURRENT_LIST_DIR}/rpm.cmake)
		list(APPEND artefacts ${rpm_files})
		list(APPEND depends rpm)
	endif()
	if(NOT MAKEPKG AND NOT FITBYTES_ARCHLINUX STREQUAL "-")
		message(STATUS "No Arch Linux package: makepkg is missing (apt-get install makepkg)")
	elseif(MAKEPKG AND NOT FITBYTES_ARCHLINUX STREQUAL "-")
		fitbytes_artefact(archlinux archlinux ${PROJECT_VERSION} ${FITBYTES_ARCHLINUX})
		set(archlinux ${PROJECT_BINARY_DIR}/${archlinux})
		add_custom_target(archlinux
			COMMAND ${CMAKE_COMMAND}
				-DSRC=${PROJECT_SOURCE_DIR} -DBIN=${PROJECT_BINARY_DIR}
				-DVERSION=${PROJECT_VERSION} -DDATE=${release_date}
				-DARCHLINUX=${FITBYTES_ARCHLINUX} -DCHOST=${FITBYTES_MUSL_TRIPLET}
				-DMAINTAINER=${fitbytes_maintainer}
				-DSTRIP=${CMAKE_STRIP} -DMAKEPKG=${MAKEPKG} -DOUT=${archlinux}
				-P ${CMAKE_CURRENT_LIST_DIR}/archlinux.cmake
			COMMENT "Making ${archlinux}"
			VERBATIM)
		add_dependencies(archlinux midclip padfront midclip_page padfront_page builtins_check)
		list(APPEND artefacts ${archlinux})
		list(APPEND depends archlinux)
	endif()
elseif(DPKG_DEB AND FITBYTES_ARCH)
	fitbytes_artefact(deb deb ${PROJECT_VERSION} ${FITBYTES_ARCH})
	set(deb ${PROJECT_BINARY_DIR}/${deb})
	add_custom_target(deb
		COMMAND ${CMAKE_COMMAND}
			-DSRC=${PROJECT_SOURCE_DIR} -DBIN=${PROJECT_BINARY_DIR}
			-DVERSION=${PROJECT_VERSION} -DDATE=${release_date}
			-DARCH=${FITBYTES_ARCH} -DMAINTAINER=${fitbytes_maintainer}
			-DSTRIP=${CMAKE_STRIP} -DREADELF=${CMAKE_READELF}
			-DGZIP=${GZIP_EXECUTABLE} -DDPKG_DEB=${DPKG_DEB} -DOUT=${deb}
			-P ${CMAKE_CURRENT_LIST_DIR}/deb.cmake
		COMMENT "Making ${deb}"
		VERBATIM)
	add_dependencies(deb midclip padfront midclip_page padfront_page)
	# Every Debian package ships the builtins, which a sanitized build
	# does not make: it packs none.
	if(FITBYTES_BUILTINS)
		add_dependencies(deb midclip_builtin padfront_builtin)
	else()
		add_custom_target(deb_refused
			COMMAND ${CMAKE_COMMAND} -E echo "A Debian package ships the bash builtins, which a sanitized build does not make."
			COMMAND ${CMAKE_COMMAND} -E false
			VERBATIM)
		add_dependencies(deb deb_refused)
	endif()
	list(APPEND artefacts ${deb})
	list(APPEND depends deb)
endif()

# The source release is the committed tree, under one top folder, with the
# time stamps of its commit: the same commit gives the same bytes anywhere.
if(GIT_EXECUTABLE AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
	fitbytes_artefact(source source ${PROJECT_VERSION} "")
	# Every file under one folder, named as the tarball.
	string(REGEX REPLACE "\\.tar\\.gz$" "" prefix ${source})
	set(source ${PROJECT_BINARY_DIR}/${source})
	add_custom_target(source
		COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR}
			-c "tar.tar.gz.command=${GZIP_EXECUTABLE} -9n"
			archive --format=tar.gz --prefix=${prefix}/
			-o ${source} HEAD
		COMMENT "Making ${source}"
		VERBATIM)
	if(NOT CMAKE_CROSSCOMPILING)
		list(APPEND artefacts ${source})
		list(APPEND depends source)
	endif()
endif()

set(dist ${PROJECT_BINARY_DIR}/dist)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
    AND NOT FITBYTES_SANITIZE AND artefacts)
	add_custom_target(dist
		COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
		COMMAND ${CMAKE_COMMAND} -E copy ${artefacts} ${dist}
		COMMENT "Gathering in ${dist} what this build ships"
		VERBATIM)
	add_dependencies(dist ${depends})
else()
	add_custom_target(dist
		COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist}
		COMMENT "This build ships nothing"
		VERBATIM)
endif()
