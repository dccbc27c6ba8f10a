# The one reader of the table of targets, cmake/targets.txt. Included, it
# gives the CMake modules the table and these functions:
#
#   fitbytes_row(ARCH OUT)           the row of ARCH, a list, or "" for none
#   fitbytes_field(ROW NAME OUT)     the field of ROW in the column NAME
#   fitbytes_column(NAME OUT)        a column, a list in the table's order
#
# Run as a script it answers the same for the shell, a line each
# (packaging/lib.sh wraps each question in a function):
#
#   cmake -P cmake/targets.cmake                the table, a row a line
#   cmake -P cmake/targets.cmake column NAME [ARCH]
#                                               a column, or its value in
#                                               the row of ARCH
#   cmake -P cmake/targets.cmake artefacts VERSION
#                                               every file of release VERSION:
#                                               kind, target (the Debian
#                                               architecture, for a signature
#                                               the file it signs, - for
#                                               none), file name
#   cmake -P cmake/targets.cmake version FILE...
#                                               the version that the name of
#                                               the first release file among
#                                               FILEs carries
#   cmake -P cmake/targets.cmake packages       Debian packages that build and
#                                               run every target
#   cmake -P cmake/targets.cmake foreign        architectures to add to dpkg
#                                               before installing those
#                                               packages: every one but the
#                                               host's, since they name the
#                                               musl-dev of most (and the C
#                                               library of those whose
#                                               programs the host may run)
include_guard(GLOBAL)
if(CMAKE_SCRIPT_MODE_FILE)
	cmake_policy(VERSION 3.25)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/artefacts.cmake)

set(fitbytes_table ${CMAKE_CURRENT_LIST_DIR}/targets.txt)
file(STRINGS ${fitbytes_table} lines REGEX "^[^#]")
list(POP_FRONT lines header)
separate_arguments(fitbytes_columns UNIX_COMMAND "${header}")
list(LENGTH fitbytes_columns ncolumns)
# Each row a string of fields separated by spaces; lines of the table
# separated by runs of them.
set(fitbytes_rows "")
foreach(line IN LISTS lines)
	separate_arguments(fields UNIX_COMMAND "${line}")
	list(LENGTH fields n)
	if(NOT n EQUAL ncolumns)
		message(FATAL_ERROR "${fitbytes_table}: \"${line}\" has ${n} fields, not one for each of the ${ncolumns} columns ${fitbytes_columns}")
	endif()
	list(JOIN fields " " row)
	list(APPEND fitbytes_rows "${row}")
endforeach()
unset(lines)
unset(header)
unset(line)
unset(fields)
unset(n)
unset(row)

function(fitbytes_field row name out)
	list(FIND fitbytes_columns "${name}" at)
	if(at LESS 0)
		message(FATAL_ERROR "${fitbytes_table}: no column \"${name}\": the columns are ${fitbytes_columns}")
	endif()
	list(GET row ${at} value)
	set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The row at index AT of fitbytes_rows, a list.
function(fitbytes_row_at at out)
	list(GET fitbytes_rows ${at} line)
	string(REPLACE " " ";" row "${line}")
	set(${out} "${row}" PARENT_SCOPE)
endfunction()

function(fitbytes_column name out)
	set(values "")
	list(LENGTH fitbytes_rows n)
	math(EXPR last "${n} - 1")
	foreach(at RANGE ${last})
		fitbytes_row_at(${at} row)
		fitbytes_field("${row}" ${name} value)
		list(APPEND values "${value}")
	endforeach()
	set(${out} "${values}" PARENT_SCOPE)
endfunction()

function(fitbytes_row arch out)
	fitbytes_column(arch arches)
	list(FIND arches "${arch}" at)
	set(row "")
	if(at GREATER_EQUAL 0)
		fitbytes_row_at(${at} row)
	endif()
	set(${out} "${row}" PARENT_SCOPE)
endfunction()

# fitbytes_release_files(VERSION OUT): every file of release VERSION, as
# lines "KIND TARGET NAME": first those of no architecture, then in the
# order of the table the artefacts that each row promises by its columns.
function(fitbytes_release_files version out)
	set(text "")
	foreach(kind source oci sbom buildinfo sums)
		fitbytes_artefact(name ${kind} ${version} "")
		string(APPEND text "${kind} - ${name}\n")
	endforeach()
	foreach(kind source sums)
		fitbytes_artefact(signed ${kind} ${version} "")
		fitbytes_artefact(name signature ${version} ${signed})
		string(APPEND text "signature ${signed} ${name}\n")
	endforeach()
	fitbytes_column(arch arches)
	foreach(arch IN LISTS arches)
		fitbytes_row(${arch} row)
		fitbytes_field("${row}" musl musl)
		fitbytes_field("${row}" rpm rpm)
		fitbytes_field("${row}" archlinux archlinux)
		string(REGEX REPLACE "[*]$" "" musl "${musl}")
		fitbytes_artefact(name deb ${version} ${arch})
		string(APPEND text "deb ${arch} ${name}\n")
		foreach(kind tarball rpm rpm-bash archlinux)
			set(target ${musl})
			if(kind MATCHES "^rpm")
				set(target ${rpm})
			elseif(kind STREQUAL "archlinux")
				set(target ${archlinux})
			endif()
			if(NOT target STREQUAL "-")
				fitbytes_artefact(name ${kind} ${version} ${target})
				string(APPEND text "${kind} ${arch} ${name}\n")
			endif()
		endforeach()
	endforeach()
	set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
	return()
endif()

# The words after the script's name.
set(words "")
set(seen OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
	if(seen)
		list(APPEND words "${CMAKE_ARGV${i}}")
	elseif(CMAKE_ARGV${i} MATCHES "targets\\.cmake$")
		set(seen ON)
	endif()
endforeach()
list(LENGTH words nwords)
set(out "")
set(question "")
if(nwords GREATER 0)
	list(GET words 0 question)
endif()

if(question STREQUAL "" AND nwords EQUAL 0)
	string(REPLACE ";" "\n" out "${fitbytes_rows}\n")
elseif(question STREQUAL "column" AND (nwords EQUAL 2 OR nwords EQUAL 3))
	list(GET words 1 name)
	if(nwords EQUAL 3)
		list(GET words 2 arch)
		fitbytes_row("${arch}" row)
		if(NOT row)
			message(FATAL_ERROR "${fitbytes_table}: no row of the architecture \"${arch}\"")
		endif()
		fitbytes_field("${row}" ${name} value)
		set(out "${value}\n")
	else()
		fitbytes_column(${name} values)
		string(REPLACE ";" "\n" out "${values}\n")
	endif()
elseif(question STREQUAL "artefacts" AND nwords EQUAL 2)
	list(GET words 1 version)
	fitbytes_release_files(${version} out)
elseif(question STREQUAL "version" AND nwords GREATER 1)
	# Each name, its version a placeholder, made a pattern.
	set(mark "@VERSION@")
	fitbytes_release_files(${mark} files)
	string(REPLACE "\n" ";" files "${files}")
	set(patterns "")
	foreach(line IN LISTS files)
		string(REGEX REPLACE "^.* " "" name "${line}")
		if(name MATCHES "${mark}")
			string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" pattern "${name}")
			string(REPLACE "${mark}" "([0-9][0-9A-Za-z.+~]*)" pattern "${pattern}")
			list(APPEND patterns "^${pattern}$")
		endif()
	endforeach()
	list(SUBLIST words 1 -1 names)
	foreach(path IN LISTS names)
		get_filename_component(name "${path}" NAME)
		foreach(pattern IN LISTS patterns)
			if(name MATCHES "${pattern}")
				set(out "${CMAKE_MATCH_1}\n")
				break()
			endif()
		endforeach()
		if(out)
			break()
		endif()
	endforeach()
	if(NOT out)
		message(FATAL_ERROR "no name of a release file among: ${names}")
	endif()
elseif(question MATCHES "^(packages|foreign)$" AND nwords EQUAL 1)
	execute_process(COMMAND dpkg --print-architecture
		OUTPUT_VARIABLE host OUTPUT_STRIP_TRAILING_WHITESPACE)
	set(from_source "")
	fitbytes_column(arch arches)
	foreach(arch IN LISTS arches)
		fitbytes_row(${arch} row)
		fitbytes_field("${row}" gnu gnu)
		fitbytes_field("${row}" qemu qemu)
		fitbytes_field("${row}" musl musl)
		if(NOT arch STREQUAL host)
			string(REPLACE "_" "-" gnu ${gnu})
			if(question STREQUAL packages)
				string(APPEND out "g++-${gnu}\n")
				# The host may run the programs of a row whose
				# emulator is a fallback: then they need that C
				# library.
				if(qemu MATCHES "[?]$")
					string(APPEND out "libc6:${arch}\n")
				endif()
			else()
				string(APPEND out "${arch}\n")
			endif()
		endif()
		if(musl MATCHES "[*]$")
			# Built from source; its build runs debhelper.
			set(from_source debhelper)
		elseif(NOT musl STREQUAL "-" AND question STREQUAL packages)
			string(APPEND out "musl-dev:${arch}\n")
		endif()
	endforeach()
	if(question STREQUAL packages)
		string(APPEND out "qemu-user\nqemu-user-static\n${from_source}\n")
		string(REGEX REPLACE "\n+$" "\n" out "${out}")
	endif()
else()
	message(FATAL_ERROR "usage: cmake -P cmake/targets.cmake [column NAME [ARCH] | artefacts VERSION | version FILE... | packages | foreign]")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${out}")
