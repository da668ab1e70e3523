# What the installation writes for a Debian system beside the programs, and the Debian package:
# `cpack -G DEB` in a Release build configured with -DPURMOK_STATIC_CLI=OFF makes
# purmok_VERSION_amd64.deb from what the install step writes, under /usr. Its dependencies are
# worked out from the installed programs by dpkg-shlibdeps; CPACK_DEBIAN_PACKAGE_DEPENDS adds what
# they load at run time without linking it.

# purmok_gzip(SOURCE OUTPUT): OUTPUT made from SOURCE at build time by gzip -9n, without a name
# or a time stamp inside, so that the same sources give the same file.
find_program(PURMOK_GZIP gzip REQUIRED)
function(purmok_gzip source output)
    get_filename_component(name ${output} NAME)
    add_custom_command(OUTPUT ${output}
        COMMAND ${PURMOK_GZIP} -9nc ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${name}")
    add_custom_target(purmok_gzip_${name} ALL DEPENDS ${output})
endfunction()

# The files Debian's policy asks of every package: the copyright and the changelog. The ordinary
# install step writes them too.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
purmok_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME purmok)
set(CPACK_PACKAGE_VENDOR "ぷるもっく開発チーム")
set(CPACK_PACKAGE_CONTACT "ぷるもっく開発チーム <purmok@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's window-system plugins (the window opens on X11 or Wayland through them), the gothic the
# fixed layout is measured in, and SDL2 (2.0.4 or later: its queue), which the editor opens for
# its sound output when it first plays rather than linking it (libsndfile, libsoxr and
# libebur128, which it opens the same way, come with purmok-cli-exchange, linked to them); Qt's
# own Japanese texts for the boxes and the file dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, libsdl2-2.0-0 (>= 2.0.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sound-effect editor that reshapes sounds with a drawn curve")
# The summary comes first in the package's description; an empty line parts two paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ぷるもっく (purmok) holds one mono sound (8-bit or 16-bit PCM at 11025, 22050
or 44100 Hz) and reshapes it with a hand-drawn curve that repeats over a
chosen stretch: add it as a waveform, scale the volume, bend the pitch, blend
in noise, delete the stretch, or mix in a second WAV file. Every change is
heard first and then taken. Other sound files are imported and exported
through libsndfile.

purmok-cli applies the same operations to WAV files from the command line.")
# Directories the package makes are 755 whatever the builder's umask, as Debian's are.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A purmok-cli linked statically carries its own copies of libpng and zlib, which a Debian
# package must take from the system (so that their security updates reach it): such a build
# is refused before the package is made.
set(CPACK_PURMOK_STATIC_CLI ${PURMOK_STATIC_CLI})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageCheck.cmake)
include(CPack)
