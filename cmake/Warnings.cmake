# SPDX-License-Identifier: GPL-3.0-or-later
# Our own code builds with warnings on; third-party headers are included as system headers
# and stay out of it. PLAYERDESK_WERROR (on by default, and in CI) makes them errors; a
# newer compiler with new warnings can build with it off.
option(PLAYERDESK_WERROR "Treat warnings in our own code as errors" ON)
function(pd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(PLAYERDESK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # AddressSanitizer's instrumentation misleads GCC's may-be-used-uninitialized analysis
  # into false alarms inside the standard library's templates (std::function in <regex>).
  if(PLAYERDESK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()
