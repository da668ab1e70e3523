# Run by CPack before it makes the package (CPACK_PRE_BUILD_SCRIPTS).
if(CPACK_PURMOK_STATIC_CLI)
    message(FATAL_ERROR "purmok-cli is linked statically in this build, with copies of libpng "
                        "and zlib inside: configure the package's build with "
                        "-DPURMOK_STATIC_CLI=OFF.")
endif()
