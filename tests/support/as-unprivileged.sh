#!/bin/sh
# Runs the command given as a user without root's rights: as root, as nobody through setpriv;
# as anyone else, as that user. For the tests of what such a user may not do.
if [ "$(id -u)" = 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
fi
exec "$@"
