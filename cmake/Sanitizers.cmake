# SPDX-License-Identifier: GPL-3.0-or-later
# PLAYERDESK_SANITIZE=ON builds the whole tree with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report ends the program (no recovery), so a test that
# touches memory it does not own fails. scripts/run-sanitized-tests.sh uses it.
option(PLAYERDESK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PLAYERDESK_SANITIZE)
  set(pd_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${pd_sanitize_flags})
  add_link_options(${pd_sanitize_flags})
endif()
