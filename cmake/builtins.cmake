# Both programs as bash loadable builtins too: DIR/lib/bash/midclip and
# DIR/lib/bash/padfront, installed in lib/bash under the prefix, where bash's
# enable looks (BASH_LOADABLES_PATH). Each file holds two builtins, NAME,
# which prints, and NAME_to, which assigns; NAME_to is also a link to the
# file, for bash's enable by name.
#
# They are built from the project's own declarations of bash's interface
# (common/bashabi.h), so any glibc build makes them, for any architecture.
# The tests load them into the target's own bash: the system's for a native
# build, or for another architecture the one unpacked into
# FITBYTES_BASH_ROOT (by default the build tree's bash/) by
#   packaging/inputs/bash-for-arch ARCH DIR
# A static build makes none: a builtin lives inside the user's own bash and
# must match its C library.
set(FITBYTES_BUILTINS OFF)
if(FITBYTES_MUSL_TRIPLET)
	return()
endif()
if(FITBYTES_SANITIZE)
	message(STATUS "No bash builtins: bash cannot load sanitized code")
	return()
endif()
if(NOT DEFINED FITBYTES_BASH_ROOT)
	set(FITBYTES_BASH_ROOT "")
	if(CMAKE_CROSSCOMPILING)
		set(FITBYTES_BASH_ROOT ${CMAKE_BINARY_DIR}/bash)
	endif()
endif()
set(FITBYTES_BUILTINS ON)

# What every piece of a builtin is compiled and linked with: the project's
# options and the C library alone. Each target of them is also made
# position-independent, with nothing visible to the shell but the builtins
# themselves, so that no name of ours meets one of bash's.
add_library(fitbytes_builtin_options INTERFACE)
target_link_libraries(fitbytes_builtin_options INTERFACE fitbytes_options fitbytes_libc_only)

# The portable builtins link these files alone, in place of the C library's
# linker script, which would add the dynamic loader (cmake/tool.cmake).
set(FITBYTES_LIBC_FILES "")
foreach(what libc.so.6 libc_nonshared.a libgcc.a)
	execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${what}
		OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
	if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
		message(FATAL_ERROR "${CMAKE_CXX_COMPILER} finds no ${what}")
	endif()
	get_filename_component(file ${file} REALPATH)
	list(APPEND FITBYTES_LIBC_FILES ${file})
endforeach()
