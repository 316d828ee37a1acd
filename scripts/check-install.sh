#!/usr/bin/env bash
# Checks what a built tree installs and packages: a DESTDIR install under
# /usr holds exactly the program, its manual page and the documents (with
# every picture the README shows); the program runs from there; the manual
# page renders without a warning; the Debian package holds the same files,
# owned by root, with its fields filled and a dependency for every library
# the program links.
#   scripts/check-install.sh BUILD_DIR VERSION
set -euo pipefail
build="$(cd "$1" && pwd)"
version="$2"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work="$build/install-check"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The install tree.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log"
doc=usr/share/doc/triven
{
  echo usr/bin/triven
  # The window program, in a build with SDL2.
  if [ -x "$build/triven-window" ]; then echo usr/bin/triven-window; fi
  echo usr/share/man/man1/triven.1.gz
  echo "$doc/README.md"
  { grep -o '(docs/[^)]*\.png)' "$source_dir/README.md" || true; } | tr -d '()' | sed "s|^|$doc/|"
} | sort -u >"$work/expected"
(cd "$work/root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
if ! diff -u "$work/expected" "$work/installed" >"$work/diff"; then
  fail "the install tree differs from the expected files:"
  cat "$work/diff" >&2
fi

triven="$work/root/usr/bin/triven"
[ "$("$triven" --version)" = "triven $version" ] || fail "triven --version does not say triven $version"
"$triven" --help | grep -q '^Usage: triven' || fail "triven --help shows no usage"
if "$triven" --no-such-option >/dev/null 2>&1; then
  fail "an unknown option is accepted"
fi

# The manual page: no warning from groff, and the sections a reader looks for.
manual="$work/root/usr/share/man/man1/triven.1.gz"
if [ -f "$manual" ]; then
  zcat "$manual" | groff -man -Tutf8 -ww -z 2>"$work/groff.log" || fail "groff fails on the manual page"
  if [ -s "$work/groff.log" ]; then
    fail "groff warns about the manual page:"
    cat "$work/groff.log" >&2
  fi
  MANWIDTH=80 man -l "$manual" 2>"$work/man.log" >"$work/man.txt" || fail "man -l fails on the manual page"
  [ -s "$work/man.log" ] && fail "man -l warns: $(cat "$work/man.log")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES 'EXIT STATUS'; do
    grep -q "^$section\$" "$work/man.txt" || fail "the manual page has no $section section"
  done
  grep -q 'NO_COLOR' "$work/man.txt" || fail "the manual page does not name NO_COLOR"
  grep -q 'yymmddRZ.TXT' "$work/man.txt" || fail "the manual page does not name the log"
fi

# The package.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB fails"; }
architecture="$(dpkg --print-architecture)"
deb="$work/package/triven_${version}_${architecture}.deb"
if [ ! -f "$deb" ]; then
  fail "no package $deb"
else
  dpkg-deb -I "$deb" control >"$work/control"
  field() { sed -n "s/^$1: //p" "$work/control"; }
  [ "$(field Package)" = triven ] || fail "Package is not triven"
  [ "$(field Version)" = "$version" ] || fail "Version is not $version"
  [ "$(field Architecture)" = "$architecture" ] || fail "Architecture is not $architecture"
  [ -n "$(field Maintainer)" ] || fail "no Maintainer"
  [ -n "$(field Description)" ] || fail "no Description"
  # Every library the program needs belongs to a package the package depends on.
  depends="$(field Depends)"
  for program in "$build/triven" "$build/triven-window"; do
    [ -x "$program" ] || continue
    for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      path="$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 }')"
      # dpkg knows a library by the path its package gave it, which a merged
      # /usr may reach through a link.
      owner="$({ dpkg -S "$path" || dpkg -S "$(readlink -f "$path")"; } 2>/dev/null | sed -n '1s/:.*//p')"
      if [ -z "$owner" ]; then
        fail "$library ($path) belongs to no Debian package"
      elif ! sed 's/([^)]*)//g; s/[|,]/\n/g' <<<"$depends" | tr -d ' ' | grep -Fxq "$owner"; then
        fail "$(basename "$program") links $library of $owner, but Depends is: $depends"
      fi
    done
  done

  # The contents: the files of the install tree, root's, the program
  # executable and everything else read-only.
  dpkg-deb -c "$deb" >"$work/contents"
  awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | sort >"$work/packaged"
  if ! diff -u "$work/installed" "$work/packaged" >"$work/diff"; then
    fail "the package's files differ from the install tree:"
    cat "$work/diff" >&2
  fi
  awk '$2 != "root/root" { print "owned by " $2 ": " $6 }' "$work/contents" >"$work/owners"
  [ -s "$work/owners" ] && fail "$(cat "$work/owners")"
  awk '$1 !~ /^d/ && !(($6 ~ /^\.\/usr\/bin\// && $1 == "-rwxr-xr-x") ||
       ($6 !~ /^\.\/usr\/bin\// && $1 == "-rw-r--r--")) { print $1 " " $6 }' \
    "$work/contents" >"$work/modes"
  [ -s "$work/modes" ] && fail "unexpected modes: $(cat "$work/modes")"
  mkdir -p "$work/unpacked"
  dpkg-deb -x "$deb" "$work/unpacked"
  [ "$("$work/unpacked/usr/bin/triven" --version)" = "triven $version" ] ||
    fail "the packaged program does not say triven $version"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the files are in $work" >&2
  exit 1
fi
echo "install tree and package: as expected ($deb)"
