# Our own code builds with warnings on and treated as errors; third-party headers are
# included as system headers and stay out of it.
function(pd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endfunction()
