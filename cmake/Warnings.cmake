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
function(purmok_core_target target)
    purmok_set_warnings(${target})
    target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()
