#!/usr/bin/env bash
# Installs the built tree into a temporary prefix (no rebuild), moves it elsewhere and uses it from
# there: no installed program or library may point back into the build tree or the old prefix;
# kwhost sets up an installation against a seeded company and runs the shipped demo scenario with
# the installed plug-in; the installed application server stops cleanly on SIGTERM; a plain C
# host builds against the installed SDK, once through find_package(KwReport) and once through
# pkg-config, and drives the installed plug-in.
#   InstalledTree.sh <build folder> <C host source> <C compiler> <generator> <version>
#                    <library folder> <data folder> [compiler flags]
# (the folders as installed, relative to the prefix)
set -euo pipefail
build=$1 host_source=$2 cc=$3 generator=$4 version=$5 libdir=$6 datadir=$7 flags=${8:-}
here=$(cd "$(dirname "$0")" && pwd)
cmake=${CMAKE_COMMAND:-cmake}

work=$(readlink -f "$(mktemp -d -t kwinstall.XXXXXX)")  # as the programs see their own folder
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "installed tree: $*" >&2; exit 1; }
step() { echo "-- $*" >&2; }
# Runs a command with its output kept in a log that is shown when it fails.
logged() {
  local log=$work/$1.log
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed: $*"; }
}

step "install and move"
logged install "$cmake" --install "$build" --prefix "$work/staged"
mv "$work/staged" "$work/moved"
prefix=$work/moved
lib=$prefix/$libdir
data=$prefix/$datadir

step "run paths stay inside the tree"
for file in "$prefix"/bin/* "$lib"/*.so*; do
  [ -L "$file" ] && continue
  paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || fail "$file has no run path"
  IFS=: read -ra entries <<<"$paths"
  for entry in "${entries[@]}"; do
    case "$entry" in
      '$ORIGIN' | '$ORIGIN/'*) ;;
      *) fail "$file has the run path $entry" ;;
    esac
  done
done

step "the installed programs tell their version"
for program in kwhost appserver seed; do
  answer=$("$prefix/bin/$program" --version 2>&1) || fail "$program --version failed: $answer"
  [ "$answer" = "$program $version" ] || fail "$program --version answers '$answer'"
done

step "seed, setup and the demo scenario from the moved tree"
logged seed "$prefix/bin/seed" --database "$work/company.db" --orders 40 --fast-password-hashes
logged setup "$prefix/bin/kwhost" setup --folder "$work/inst" --database "$work/company.db" \
  --registry "$work/registry.reg"
grep -qF "@=\"$lib/libRuvariVodivovO.so\"" "$work/registry.reg" ||
  fail "the registry file does not name the moved server library: $(cat "$work/registry.reg")"
grep -qF "@=\"$lib/libVizidEzudedaD.so\"" "$work/registry.reg" ||
  fail "the registry file does not name the moved queue manager library: $(cat "$work/registry.reg")"
if [ -e "$lib/libZELR07S.so" ]; then
  [ "$(readlink -f "$work/inst/server/S_PKG/libZELR07S.so")" = "$(readlink -f "$lib/libZELR07S.so")" ] ||
    fail "server/S_PKG/ does not hold the moved program's server library"
fi
for side in client server; do
  diff -r "$data/MultiLanguage" "$work/inst/$side/MultiLanguage" >&2 || fail "language files missing in $side/"
done
logged run "$prefix/bin/kwhost" run --plugin "$lib/libZELR07C.so" \
  --scenario "$data/scenarios/open-and-cancel.json" --registry "$work/registry.reg"
grep -q '"ok": true' "$work/run.log" || { cat "$work/run.log" >&2; fail "the demo scenario did not succeed"; }

step "the application server stops cleanly on SIGTERM, as its service unit expects"
"$prefix/bin/appserver" --database "$work/company.db" --port 0 2>"$work/appserver.log" &
server=$!
for _ in $(seq 100); do
  grep -q 'listening on' "$work/appserver.log" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
grep -q 'listening on' "$work/appserver.log" || { cat "$work/appserver.log" >&2; fail "appserver did not start"; }
kill -TERM "$server"
status=0
wait "$server" || status=$?
server=""
[ "$status" = 0 ] || { cat "$work/appserver.log" >&2; fail "appserver answered $status to SIGTERM"; }

step "a C host built with find_package(KwReport)"
read -ra flag_list <<<"$flags"
logged sdk-configure "$cmake" -S "$here/sdk-host" -B "$work/sdk-cmake" -G "$generator" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_PREFIX_PATH="$prefix" -DHOST_SOURCE="$host_source" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
logged sdk-build "$cmake" --build "$work/sdk-cmake"
[ "$(readlink -f "$(cat "$work/sdk-cmake/plugin-dir.txt")")" = "$(readlink -f "$lib")" ] ||
  fail "the CMake package names the plug-ins' folder $(cat "$work/sdk-cmake/plugin-dir.txt")"
export KW_REGISTRY_FILE=$work/registry.reg
logged sdk-host-cmake "$work/sdk-cmake/sdk_host" "$lib/libZELR07C.so"

step "a C host built with pkg-config"
export PKG_CONFIG_PATH=$lib/pkgconfig
[ "$(pkg-config --modversion kwreport)" = "$version" ] || fail "pkg-config answers version $(pkg-config --modversion kwreport)"
read -ra pc_flags <<<"$(pkg-config --cflags --libs kwreport)"
pc_libdir=$(pkg-config --variable=libdir kwreport)
[ "$(readlink -f "$(pkg-config --variable=plugindir kwreport)")" = "$(readlink -f "$lib")" ] ||
  fail "pkg-config names the plug-ins' folder $(pkg-config --variable=plugindir kwreport)"
logged pc-build "$cc" -std=c11 -Wall -Wextra -Werror -pedantic "${flag_list[@]}" "$host_source" "${pc_flags[@]}" \
  -ldl -Wl,-rpath,"$pc_libdir" -o "$work/sdk-host-pc"
logged sdk-host-pc "$work/sdk-host-pc" "$lib/libZELR07C.so"
step "done"
