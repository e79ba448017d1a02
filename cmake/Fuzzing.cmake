# SPDX-License-Identifier: GPL-3.0-or-later
# PLAYERDESK_FUZZ=ON (with clang) builds only the fuzz targets of tests/fuzz and the small
# libraries they decode with. Every source carries the fuzzer's coverage instrumentation
# and the address and undefined-behaviour checks, so that the decoders' branches guide the
# fuzzer and a read past a buffer ends the run; the fuzz programs themselves link the
# fuzzer's main. scripts/run-fuzz.sh uses it.
option(PLAYERDESK_FUZZ "Build only the fuzz targets (clang, libFuzzer)" OFF)
if(PLAYERDESK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLAYERDESK_FUZZ needs clang (e.g. CXX=clang++-14)")
  endif()
  set(pd_fuzz_checks -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(-fsanitize=fuzzer-no-link ${pd_fuzz_checks} -fno-omit-frame-pointer)
  add_link_options(${pd_fuzz_checks})
endif()
