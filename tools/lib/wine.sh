# Sourced by the scripts that run programs under Wine: a prefix of their own,
# prepared the one way the tests need it, and ended with all that ran in it.
#
#   wine_prefix_start [DIR]   creates and prepares a prefix (a new temporary folder
#                             by default) and exports WINEPREFIX and friends
#   wine_prefix_end           ends every Wine process of that prefix and removes it
#
# WINE and WINESERVER name the Wine to use: the system's unless tools/lib/wine32.sh
# points them at its private 32-bit copy. Needs a display for anything with windows.

WINE=${WINE:-wine}
WINESERVER=${WINESERVER:-wineserver}
# The prefix that wine_prefix_start made: the only one wine_prefix_end ever removes.
wine_prefix_made=

wine_prefix_start() {
  WINEPREFIX=${1:-$(mktemp -d "${TMPDIR:-/tmp}/quenlow-wine.XXXXXX")}
  wine_prefix_made=$WINEPREFIX
  # No Mono or Gecko prompts; a crash fails its test instead of starting a debugger.
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  # Wine takes the ANSI code page from the locale; C gives Windows-1252, as on a Western
  # system, whatever this machine's is; the tests of text it can't hold count on that.
  export LC_ALL=C.UTF-8
  mkdir -p "$WINEPREFIX"
  # One server kept warm from the start: about 3 s per program cold, 0.1 s warm.
  "$WINESERVER" -p || { echo "wine: no wineserver for $WINEPREFIX" >&2; return 1; }
  # One initialisation first: parallel first runs race to create the prefix.
  "$WINE" wineboot --init >/dev/null 2>&1 || { echo "wine: wineboot failed in $WINEPREFIX" >&2; return 1; }
  # Without a window manager Wine would wait for one whenever a window hides.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
    { echo "wine: reg add failed in $WINEPREFIX" >&2; return 1; }
}

wine_prefix_end() {
  if [ -n "$wine_prefix_made" ] && [ -d "$wine_prefix_made" ]; then
    WINEPREFIX=$wine_prefix_made "$WINESERVER" -k 2>/dev/null
    WINEPREFIX=$wine_prefix_made "$WINESERVER" -w 2>/dev/null
    rm -rf "$wine_prefix_made"
  fi
  wine_prefix_made=
  return 0
}
