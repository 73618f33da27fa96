# Sourced by tools/wine32-suites: a private 32-bit Wine for the 32-bit suites.
#
# Installing Debian's wine32:i386 system-wide breaks every Wine run on a kernel
# without 32-bit support, 64-bit ones included. So the 32-bit suites run on a copy
# of Debian's wine32 and wine64 packages and the i386 libraries they need, fetched
# with apt-get download and unpacked with dpkg-deb -x into build/wine32. The
# system's own Wine, its package list and its architectures stay as they are.
#
#   wine32_prepare   fetches and unpacks the copy once (kept until build/ goes)
#   wine32_lock      waits for any other 32-bit run on this machine to end; the
#                    binfmt entry and its mount are one per machine
#   wine32_enable    makes i386 programs start: the kernel's own support where it
#                    has it, otherwise qemu-i386 through a binfmt entry of our own
#   wine32_disable   removes that binfmt entry again (call it from an EXIT trap)
# After wine32_enable, WINE and WINESERVER name the copy's 64-bit loader and server:
# the loader starts 32-bit programs through the copy's 32-bit loader beside it.
#
# Root is needed for two steps only, registering and removing the entry (with the
# mount of binfmt_misc they may need); they go through sudo when not run as root.

wine32_dir=$PWD/build/wine32
wine32_root=$wine32_dir/root
# One fixed name: an entry of that name that exists while we hold the lock was
# left by a run that was killed (SIGKILL, the OOM killer, a cancelled job).
wine32_binfmt_name=quenlow-i386
wine32_binfmt=
wine32_mounted=
wine32_misc=/proc/sys/fs/binfmt_misc
# Held, on fd 9, from wine32_lock until the shell ends (a SIGKILL ends it too).
wine32_lock_file=${WINE32_LOCK:-/run/lock/quenlow-wine32.lock}

wine32_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt on a private state: our own package lists with i386 in them, an empty
# status so that the whole i386 closure is listed, no lock on the system's dpkg.
wine32_apt() {
  apt-get -q -o Dir::State::Lists="$wine32_dir/apt/lists" -o Dir::Cache="$wine32_dir/apt/cache" \
    -o Dir::State::status="$wine32_dir/apt/status" -o Debug::NoLocking=1 \
    -o APT::Architectures= -o APT::Architectures::=amd64 -o APT::Architectures::=i386 "$@"
}

# Wine's postinst marks MinGW's zlib as a Wine builtin DLL where Wine looks for
# it; the copy gets the same.
wine32_builtin_zlib() {
  local from=$1 to=$2
  mkdir -p "$(dirname "$to")"
  { head -c 64 "$from"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$from"; } >"$to"
}

wine32_prepare() {
  [ -f "$wine32_root/.complete" ] && return 0
  echo "wine32: fetching Debian's wine32 and wine64 with their i386 libraries into $wine32_dir"
  rm -rf "$wine32_root" "$wine32_dir/apt"
  mkdir -p "$wine32_dir/apt/lists/partial" "$wine32_dir/apt/cache/archives/partial" "$wine32_dir/debs"
  : >"$wine32_dir/apt/status"
  # Run as root, apt downloads as its own unprivileged user (_apt), into folders
  # that user may write.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chown -R _apt "$wine32_dir/apt/lists" "$wine32_dir/apt/cache" "$wine32_dir/debs"
  fi
  wine32_apt update -qq >"$wine32_dir/apt.log" 2>&1 || { cat "$wine32_dir/apt.log" >&2; return 1; }
  local closure
  closure=$(wine32_apt install -s --no-install-recommends wine32:i386 2>>"$wine32_dir/apt.log" |
    awk '/^Inst / && /\[i386\]/ { print $2 }')
  [ -n "$closure" ] || { cat "$wine32_dir/apt.log" >&2; echo "wine32: no packages for wine32:i386" >&2; return 1; }
  # The 64-bit loader's preloader, as in tools/setup: without it a start now and then fails.
  (cd "$wine32_dir/debs" && rm -f ./*.deb &&
    wine32_apt download -qq $closure wine64:amd64 wine64-preloader:amd64 libwine:amd64 libz-mingw-w64) >>"$wine32_dir/apt.log" 2>&1 ||
    { cat "$wine32_dir/apt.log" >&2; return 1; }
  mkdir -p "$wine32_root"
  local deb
  for deb in "$wine32_dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$wine32_root" || return 1
  done
  local zlib32=$wine32_root/usr/i686-w64-mingw32/lib/zlib1.dll zlib64=$wine32_root/usr/x86_64-w64-mingw32/lib/zlib1.dll
  wine32_builtin_zlib "$zlib32" "$wine32_root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"
  wine32_builtin_zlib "$zlib32" "$wine32_root/usr/lib/x86_64-linux-gnu/wine/i386-windows/zlib1.dll"
  wine32_builtin_zlib "$zlib64" "$wine32_root/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/zlib1.dll"
  # The i386 loader's own library cache, so that it never takes the host's /lib32.
  echo 'include /etc/ld.so.conf.d/*.conf' >"$wine32_root/etc/ld.so.conf"
  ldconfig -r "$wine32_root" || return 1
  touch "$wine32_root/.complete"
  echo "wine32: $(ls "$wine32_dir"/debs | wc -l) packages, $(du -sh "$wine32_root" | cut -f1) unpacked"
}

# A program of three instructions that exits 42: does this kernel run i386 code?
wine32_native_i386() {
  local probe=$wine32_dir/i386-probe
  if [ ! -x "$probe" ]; then
    printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000\270\001\000\000\000\273\052\000\000\000\315\200' >"$probe"
    chmod +x "$probe"
  fi
  "$probe" 2>/dev/null
  [ $? -eq 42 ]
}

# Serialises the 32-bit runs of this machine: they share the binfmt entry, and
# one run's removal must not pull it from under another. The scripts hold the
# lock, Wine's processes do not (wine32_unlocked), so that it ends with the run.
wine32_lock() {
  [ -e "$wine32_lock_file" ] || { : >"$wine32_lock_file"; } 2>/dev/null
  exec 9<"$wine32_lock_file" || { echo "wine32: cannot open the lock $wine32_lock_file" >&2; return 1; }
  if ! flock -n 9; then
    echo "wine32: waiting for another 32-bit run to end (lock $wine32_lock_file)"
    flock 9 || return 1
  fi
}

# Entries of ours that exist while we hold the lock belong to no live run.
wine32_remove_stale() {
  local entry
  for entry in "$wine32_misc/$wine32_binfmt_name" "$wine32_misc/$wine32_binfmt_name"-*; do
    [ -e "$entry" ] || continue
    echo "wine32: removing the binfmt entry ${entry##*/} that a killed run left behind"
    echo -1 | wine32_as_root tee "$entry" >/dev/null || { echo "wine32: cannot remove $entry" >&2; return 1; }
  done
}

# A program of the copy, started with fd 9 closed: Wine's processes, the
# persistent wineserver above all, may outlive a killed run, and must not keep
# the lock that says the run is alive.
wine32_unlocked() {
  local wrapper=$wine32_dir/bin/$1
  mkdir -p "$wine32_dir/bin"
  printf '#!/bin/sh\nexec 9<&-\nexec %q "$@"\n' "$wine32_root/usr/lib/wine/$1" >"$wrapper"
  chmod +x "$wrapper"
  echo "$wrapper"
}

wine32_enable() {
  WINE=$(wine32_unlocked wine64)
  WINESERVER=$(wine32_unlocked wineserver64)
  export WINE WINESERVER
  if [ -e "$wine32_misc/register" ]; then
    wine32_remove_stale || return 1
  fi
  if [ -z "${WINE32_QEMU:-}" ] && wine32_native_i386; then
    echo "wine32: i386 programs run here (the kernel's own support, or a binfmt entry of the system's)"
    unset QEMU_LD_PREFIX
    wine32_native_loader
    return
  fi
  # qemu finds the copy's /lib/ld-linux.so.2, its libraries and its ld.so.cache here.
  export QEMU_LD_PREFIX=$wine32_root
  local qemu
  qemu=$(command -v qemu-i386-static) || { echo "wine32: qemu-i386-static is missing (tools/setup installs it)" >&2; return 1; }
  if [ ! -e "$wine32_misc/register" ]; then
    wine32_as_root mount -t binfmt_misc binfmt_misc "$wine32_misc" || { echo "wine32: cannot mount $wine32_misc" >&2; return 1; }
    wine32_mounted=1
  fi
  # i386 ELF executables and shared objects; F: qemu is opened now, once.
  printf '%s' ":$wine32_binfmt_name:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$qemu:F" |
    wine32_as_root tee "$wine32_misc/register" >/dev/null ||
    { echo "wine32: cannot register qemu-i386 with binfmt_misc" >&2; return 1; }
  wine32_binfmt=$wine32_binfmt_name
  echo "wine32: qemu-i386 runs the 32-bit loader (binfmt entry $wine32_binfmt, removed afterwards)"
  wine32_native_i386 || { echo "wine32: i386 programs still do not start" >&2; return 1; }
}

# Where the kernel runs i386 programs itself, nothing maps the copy's paths: its
# 32-bit loader would ask the system for /lib/ld-linux.so.2, which may be missing
# or of another version. Point it at the copy's own, and at the copy's libraries.
wine32_native_loader() {
  local loader=$wine32_root/usr/lib/wine/wine interp=$wine32_root/lib/ld-linux.so.2
  if [ "$(patchelf --print-interpreter "$loader")" != "$interp" ]; then
    patchelf --set-interpreter "$interp" "$loader" || return 1
  fi
  export LD_LIBRARY_PATH=$wine32_root/lib/i386-linux-gnu:$wine32_root/usr/lib/i386-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
}

wine32_disable() {
  if [ -n "$wine32_binfmt" ] && [ -e "$wine32_misc/$wine32_binfmt" ]; then
    echo -1 | wine32_as_root tee "$wine32_misc/$wine32_binfmt" >/dev/null
  fi
  wine32_binfmt=
  if [ -n "$wine32_mounted" ]; then
    wine32_as_root umount "$wine32_misc" 2>/dev/null
    wine32_mounted=
  fi
  return 0
}
