# CMakePresets.json holds a configure, build, test and workflow preset for
# each build of each row of the table of targets: the glibc build, named in
# the column preset, and the static one, musl-ARCH, where the row has a
# musl triplet, which takes its builtins from the glibc build's folder.
# Configuring stops at a row without one of its presets, a preset of the
# cross toolchain without its row, or a static preset that takes another
# build's builtins, and names it.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
set(presets_file ${PROJECT_SOURCE_DIR}/CMakePresets.json)
if(NOT EXISTS ${presets_file})
	return()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${presets_file} ${fitbytes_table})
file(READ ${presets_file} presets_json)

# presets_of(KIND OUT): the names of the presets of KIND (configurePresets...).
function(presets_of kind out)
	set(names "")
	string(JSON n LENGTH "${presets_json}" ${kind})
	math(EXPR last "${n} - 1")
	foreach(i RANGE ${last})
		string(JSON name GET "${presets_json}" ${kind} ${i} name)
		list(APPEND names ${name})
	endforeach()
	set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The check, in a function of its own so that its names stay in it.
function(presets_check)
	presets_of(configurePresets configure)
	# The presets that each row promises; a static build packs the portable
	# builtins of its architecture's glibc build.
	set(promised "")
	fitbytes_column(arch arches)
	foreach(arch IN LISTS arches)
		fitbytes_row(${arch} row)
		fitbytes_field("${row}" preset glibc)
		fitbytes_field("${row}" musl musl)
		list(APPEND promised ${glibc})
		if(NOT musl STREQUAL "-")
			list(APPEND promised musl-${arch})
			list(FIND configure musl-${arch} at)
			if(at GREATER_EQUAL 0)
				string(JSON from ERROR_VARIABLE none GET "${presets_json}"
					configurePresets ${at} cacheVariables FITBYTES_BUILTINS_FROM)
				if(NOT from STREQUAL "\${sourceDir}/build-${glibc}")
					message(FATAL_ERROR "CMakePresets.json: musl-${arch} takes its builtins from \"${from}\", not from its glibc build, \${sourceDir}/build-${glibc}")
				endif()
			endif()
		endif()
	endforeach()
	foreach(kind configurePresets buildPresets testPresets workflowPresets)
		presets_of(${kind} names)
		foreach(name IN LISTS promised)
			if(NOT name IN_LIST names)
				message(FATAL_ERROR "CMakePresets.json: no ${kind} entry \"${name}\", which ${fitbytes_table} promises")
			endif()
		endforeach()
	endforeach()

	# Every preset of the cross toolchain is a row's.
	set(i 0)
	foreach(name IN LISTS configure)
		string(JSON inherits ERROR_VARIABLE none GET "${presets_json}" configurePresets ${i} inherits)
		if(inherits STREQUAL "cross" AND NOT name IN_LIST promised)
			message(FATAL_ERROR "CMakePresets.json: the configure preset \"${name}\" has no row in ${fitbytes_table}")
		endif()
		math(EXPR i "${i} + 1")
	endforeach()
endfunction()
presets_check()
