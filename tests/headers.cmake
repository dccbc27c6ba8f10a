# cmake -DSRC=... -DBIN=... -DCXX=... -P headers.cmake
# Every file that the compiler read for an object of a bash builtin, as its
# dependency file lists them, is the project's own or lies in a folder that
# the compiler searches by default (the C library's, the kernel's and its
# own), and no folder named bash lies between that folder and the file: the
# builtins take nothing from bash's headers. Paths are compared as the
# compiler names them, with . and .. taken out, so that the name of the
# folder that holds the checkout changes nothing. A compiler may name the
# file that a link in a searched folder leads to (Debian 13 links each of
# its kernel headers in /usr/include/TRIPLET/asm to /usr/lib/linux): such a
# file counts as the searched folder's, under the name that leads to it.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CXX} -xc++ -E -v /dev/null
	OUTPUT_QUIET ERROR_VARIABLE verbose COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE ".*#include <...> search starts here:\n(.*)\nEnd of search list.*" "\\1"
	dirs "${verbose}")
string(REPLACE "\n" ";" dirs "${dirs}")
cmake_path(SET src NORMALIZE "${SRC}")
set(allowed ${src})
foreach(d IN LISTS dirs)
	string(STRIP "${d}" d)
	cmake_path(SET d NORMALIZE "${d}")
	list(APPEND allowed ${d})
endforeach()

file(GLOB_RECURSE depfiles ${BIN}/*.o.d)
list(FILTER depfiles INCLUDE REGEX "/CMakeFiles/[^/]*(_builtin|_portable|_builtin_common|_portable_common)\\.dir/")
if(NOT depfiles)
	message(FATAL_ERROR "no dependency files of the builtins' objects in ${BIN}: build first")
endif()
set(bad "")
set(count 0)
foreach(dep IN LISTS depfiles)
	file(READ ${dep} text)
	string(REGEX REPLACE "\\\\\n" " " text "${text}")
	string(REGEX REPLACE "^[^:]*: *" "" text "${text}")
	separate_arguments(files UNIX_COMMAND "${text}")
	foreach(f IN LISTS files)
		math(EXPR count "${count} + 1")
		cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${BIN} NORMALIZE OUTPUT_VARIABLE path)
		get_filename_component(real "${path}" REALPATH)
		set(ok OFF)
		foreach(d IN LISTS allowed)
			cmake_path(IS_PREFIX d "${path}" NORMALIZE under)
			if(under)
				cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${d}" OUTPUT_VARIABLE rel)
			else()
				# The shortest tail of the path under which d leads to
				# the same file.
				set(rel "")
				set(tail "")
				string(REPLACE "/" ";" parts "${path}")
				list(REVERSE parts)
				foreach(part IN LISTS parts)
					if(part STREQUAL "" OR NOT rel STREQUAL "")
						continue()
					endif()
					set(tail "${part}${tail}")
					get_filename_component(there "${d}/${tail}" REALPATH)
					if(EXISTS "${d}/${tail}" AND there STREQUAL real)
						set(rel "${tail}")
					endif()
					set(tail "/${tail}")
				endforeach()
			endif()
			if(NOT rel STREQUAL "" AND NOT "/${rel}" MATCHES "/bash/")
				set(ok ON)
			endif()
		endforeach()
		if(NOT ok)
			list(APPEND bad "${dep}: ${f}")
		endif()
	endforeach()
endforeach()
if(bad)
	list(JOIN bad "\n  " bad)
	message(FATAL_ERROR "A builtin's object read a file that is neither the project's nor the C library's or the compiler's, or one of bash's:\n  ${bad}")
endif()
list(LENGTH depfiles n)
message("${n} objects of the builtins, ${count} files read: the project's, the C library's and the compiler's")
