# A toolchain file for any target of the table of targets
# (cmake/targets.txt), with Debian's cross compilers:
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/cross.cmake -DFITBYTES_TARGET=arm64 ...
#
# FITBYTES_TARGET is a Debian architecture (the programs link the target's
# own C library, under /usr/TRIPLET) or musl-ARCH (static-PIE programs
# linked with Debian's musl-dev of that architecture, which run on any
# Linux kernel of the machine with nothing else installed). Targets the host
# cannot run execute their tests under qemu-user; no binfmt handlers are
# needed. The presets of each row are in CMakePresets.json
# (cmake/presets.cmake checks them against the table).
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

# CMake reads this file again for every check it compiles; this carries the
# choice there.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FITBYTES_TARGET)
if(FITBYTES_TARGET MATCHES "^musl-(.*)$")
	set(FITBYTES_ARCH ${CMAKE_MATCH_1})
	set(FITBYTES_LIBC musl)
else()
	set(FITBYTES_ARCH "${FITBYTES_TARGET}")
	set(FITBYTES_LIBC glibc)
endif()

fitbytes_row("${FITBYTES_ARCH}" row)
if(NOT row)
	fitbytes_column(arch arches)
	list(JOIN arches " " arches)
	message(FATAL_ERROR "FITBYTES_TARGET is \"${FITBYTES_TARGET}\"; it should be one of ${arches}, or musl- and one of them")
endif()
fitbytes_field("${row}" gnu gnu_triplet)
fitbytes_field("${row}" processor processor)
fitbytes_field("${row}" qemu qemu)
fitbytes_field("${row}" musl musl_triplet)
fitbytes_field("${row}" machine FITBYTES_MACHINE)
fitbytes_field("${row}" rpm FITBYTES_RPM)
fitbytes_field("${row}" archlinux FITBYTES_ARCHLINUX)

# The host may run some targets' programs itself (an x86-64 kernel those of
# 32-bit x86, unless its 32-bit support is missing or switched off): run a
# static program that only exits, made with the target's compiler, to see.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
# The target's own bash, which the tests load the builtins into, always runs
# under the emulator: it needs libraries of its machine that only its folder
# holds.
string(REGEX REPLACE "[?]$" "" FITBYTES_QEMU ${qemu})
if(qemu MATCHES "^(.*)[?]$")
	set(fallback ${CMAKE_MATCH_1})
	set(qemu -)
	if(NOT in_try_compile)
		set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/fitbytes-exit-probe)
		file(WRITE ${probe}.c "int main(void) { return 0; }\n")
		execute_process(COMMAND ${gnu_triplet}-gcc -static -o ${probe} ${probe}.c
			RESULT_VARIABLE built)
		execute_process(COMMAND ${probe} RESULT_VARIABLE ran OUTPUT_QUIET ERROR_QUIET)
		if(NOT built EQUAL 0 OR NOT ran EQUAL 0)
			set(qemu ${fallback})
			message(STATUS "This host cannot run ${FITBYTES_ARCH} programs: tests run under ${qemu}")
		endif()
	endif()
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_CXX_COMPILER ${gnu_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

if(FITBYTES_LIBC STREQUAL glibc)
	set(CMAKE_FIND_ROOT_PATH /usr/${gnu_triplet})
	if(NOT qemu STREQUAL "-")
		set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${gnu_triplet})
	endif()
	return()
endif()
if(musl_triplet STREQUAL "-")
	message(FATAL_ERROR "no musl build for ${FITBYTES_ARCH}")
endif()

# musl: its headers and gcc's own (stddef.h's kin, intrinsics) alone, and a
# static-PIE link of musl's start files, C library and libgcc, which need
# each other on some targets and so go in as a group. GCC for 32-bit ARM
# takes -static-pie yet still names a dynamic loader, hence the explicit
# linker options.
#
# musl comes from Debian's musl-dev of the architecture, in the system, or
# else from the same package that packaging/inputs/musl-from-source makes
# from Debian's musl source into FITBYTES_MUSL_ROOT (by default the build
# tree's musl/).
string(REGEX REPLACE "[*]$" "" musl_triplet ${musl_triplet})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FITBYTES_MUSL_ROOT)
if(NOT DEFINED FITBYTES_MUSL_ROOT)
	set(FITBYTES_MUSL_ROOT "")
	if(NOT EXISTS /usr/lib/${musl_triplet}/libc.a)
		set(FITBYTES_MUSL_ROOT ${CMAKE_BINARY_DIR}/musl)
	endif()
endif()
set(musl_lib ${FITBYTES_MUSL_ROOT}/usr/lib/${musl_triplet})
if(NOT EXISTS ${musl_lib}/libc.a OR NOT EXISTS ${musl_lib}/rcrt1.o)
	if(FITBYTES_MUSL_ROOT STREQUAL "")
		message(FATAL_ERROR "${musl_lib}/rcrt1.o is missing: install musl-dev:${FITBYTES_ARCH}")
	endif()
	message(FATAL_ERROR "neither musl-dev:${FITBYTES_ARCH} nor ${FITBYTES_MUSL_ROOT} holds musl's libc.a and rcrt1.o: install the one, or make the other from Debian's musl source with\n"
		"  packaging/inputs/musl-from-source ${FITBYTES_ARCH} ${FITBYTES_MUSL_ROOT}")
endif()
set(FITBYTES_MUSL_TRIPLET ${musl_triplet})
# musl's licence asks that its notice travel with every copy of it.
set(FITBYTES_MUSL_COPYRIGHT ${FITBYTES_MUSL_ROOT}/usr/share/doc/musl-dev/copyright)
if(NOT qemu STREQUAL "-")
	set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
endif()

foreach(what include crtbeginS.o crtendS.o libgcc.a)
	execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${what}
		OUTPUT_VARIABLE gcc_${what} OUTPUT_STRIP_TRAILING_WHITESPACE
		COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem ${FITBYTES_MUSL_ROOT}/usr/include/${musl_triplet} -isystem ${gcc_include}")
set(CMAKE_CXX_LINK_EXECUTABLE
	"<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> -nostdlib -static-pie -Wl,-static,-pie,--no-dynamic-linker,-z,text ${musl_lib}/rcrt1.o ${musl_lib}/crti.o ${gcc_crtbeginS.o} <OBJECTS> -o <TARGET> <LINK_LIBRARIES> -Wl,--start-group ${musl_lib}/libc.a ${gcc_libgcc.a} -Wl,--end-group ${gcc_crtendS.o} ${musl_lib}/crtn.o")
