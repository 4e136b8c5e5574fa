# PEL_FUZZ=ON (clang only) builds the libFuzzer harnesses of fuzz/: every library
# is instrumented for coverage and built with AddressSanitizer and
# UndefinedBehaviorSanitizer, so that a harness finds memory faults and undefined
# behaviour in the code it drives, not only in itself. `make fuzz` configures a
# build folder of its own with it; the harnesses are the target `pel_fuzzers`.
# Debug information is kept to line tables (-g1), enough for the reports.
option(PEL_FUZZ "Build the libFuzzer harnesses of fuzz/ (clang)" OFF)

if(PEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "PEL_FUZZ needs clang (CC=clang CXX=clang++): libFuzzer is part of clang")
    endif()
    set(_pel_fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${_pel_fuzz_flags} -fsanitize=fuzzer-no-link -g1)
    add_link_options(${_pel_fuzz_flags})
endif()
