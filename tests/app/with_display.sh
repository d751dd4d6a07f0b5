#!/bin/sh
# Runs a test program with a display: the current one, else a private Xvfb server through
# xvfb-run. Without either, the program runs as it is and its window tests skip, saying why.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then exec "$@"; fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
fi
exec "$@"
