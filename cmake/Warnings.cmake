# purmok_set_warnings(target): the project's warning set; errors when PURMOK_WERROR is on.
function(purmok_set_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
    if(PURMOK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# purmok_core_target(target): a target of the window-less core. Its arithmetic must match to the
# bit, so no contraction into fused multiply-adds and never -ffast-math.
# On x86-64 the core also targets x86-64-v2 (SSE3 and later, every x86-64 CPU since about 2009):
# SSE3's fisttp truncates an extended value toward zero directly, where the baseline has to save,
# change and restore the x87 control word around every truncation. Results are the same.
function(purmok_core_target target)
    purmok_set_warnings(${target})
    target_compile_options(${target} PRIVATE -ffp-contract=off)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        target_compile_options(${target} PRIVATE -march=x86-64-v2)
    endif()
endfunction()
