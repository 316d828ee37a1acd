#!/usr/bin/env bash
# Checks what a built tree installs and packages: a stripped DESTDIR install
# under /usr holds exactly the programs, their manual pages and the
# documents (the copyright, the changelog, every picture the README shows);
# the program runs from there; the manual pages render without a warning;
# the Debian packages (triven, and triven-window in a build with SDL2) hold
# the same files, owned by root, with their fields filled, a dependency for
# every library each program links (SDL2 for the window alone), and
# triven-window depending on triven; lintian, where it is installed, reports
# neither an error nor a warning.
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
DESTDIR="$work/root" cmake --install "$build" --prefix /usr --strip >"$work/install.log"
window=0
[ -x "$build/triven-window" ] && window=1
# The files of each package, as the install tree holds them.
expected_files() {
  local doc="usr/share/doc/$1"
  echo "usr/bin/$1"
  echo "usr/share/man/man1/$1.1.gz"
  echo "$doc/copyright"
  echo "$doc/changelog.gz"
  if [ "$1" = triven ]; then
    echo "$doc/README.md"
    { grep -o '(docs/[^)]*\.png)' "$source_dir/README.md" || true; } | tr -d '()' | sed "s|^|$doc/|"
  fi
}
packages=(triven)
[ "$window" = 1 ] && packages+=(triven-window)
for package in "${packages[@]}"; do expected_files "$package"; done | sort -u >"$work/expected"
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

# Installed stripped: no symbol table left.
for package in "${packages[@]}"; do
  program="$work/root/usr/bin/$package"
  [ -f "$program" ] && file "$program" | grep -q 'not stripped' && fail "$package is installed unstripped"
done

# The manual pages: no warning from groff, and the sections a reader looks
# for. man renders for the locale's character set: they are read in a UTF-8
# locale chosen here (the C library's own, whatever the locale this runs in),
# and where the locale is C their first lines say how to read them.
for package in "${packages[@]}"; do
  manual="$work/root/usr/share/man/man1/$package.1.gz"
  [ -f "$manual" ] || continue
  zcat "$manual" | groff -man -Tutf8 -ww -z 2>"$work/groff.log" || fail "groff fails on $package.1"
  if [ -s "$work/groff.log" ]; then
    fail "groff warns about $package.1:"
    cat "$work/groff.log" >&2
  fi
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" 2>"$work/man.log" >"$work/man.txt" ||
    fail "man -l fails on $package.1"
  [ -s "$work/man.log" ] && fail "man -l warns about $package.1: $(cat "$work/man.log")"
  if [ "$package" = triven ]; then
    grep -q 'トリヴェン Ver.3.0' "$work/man.txt" || fail "triven.1 in UTF-8 does not show its Japanese"
    LC_ALL=C MANWIDTH=80 man -l "$manual" 2>"$work/man.log" >"$work/man-c.txt" ||
      fail "man -l fails on $package.1 in the C locale"
    [ -s "$work/man.log" ] && fail "man -l warns about $package.1 in the C locale: $(cat "$work/man.log")"
    sed -n '1,6p' "$work/man-c.txt" | tr -s ' \n' ' ' | grep -q 'read this page with: LC_ALL=C.UTF-8 man -E UTF-8 triven' ||
      fail "triven.1 in the C locale does not say first how to read it: $(sed -n '1,6p' "$work/man-c.txt")"
  fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES 'EXIT STATUS'; do
    grep -q "^$section\$" "$work/man.txt" || fail "$package.1 has no $section section"
  done
  grep -q 'yymmddRZ.TXT' "$work/man.txt" || fail "$package.1 does not name the log"
  if [ "$package" = triven ]; then
    grep -q 'NO_COLOR' "$work/man.txt" || fail "triven.1 does not name NO_COLOR"
  fi
done

# The packages.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB fails"; }
# Without dpkg-shlibdeps the packages would lack their libraries'
# dependencies: cpack stops and names what to install, and makes none.
if cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/no-shlibdeps" \
  -D TRIVEN_CPACK_SHLIBDEPS="$work/none/dpkg-shlibdeps" >"$work/cpack-no-shlibdeps.log" 2>&1; then
  fail "cpack without dpkg-shlibdeps makes packages"
fi
tr -s ' \n' ' ' <"$work/cpack-no-shlibdeps.log" |
  grep -q "cpack needs dpkg-dev to find the packages' dependencies: .*apt-get install dpkg-dev" ||
  fail "cpack without dpkg-shlibdeps does not say what to install: $(cat "$work/cpack-no-shlibdeps.log")"
[ -n "$(find "$work/no-shlibdeps" -name '*.deb' 2>/dev/null)" ] && fail "cpack without dpkg-shlibdeps left a package"
architecture="$(dpkg --print-architecture)"
debs=()
for package in "${packages[@]}"; do
  deb="$work/package/${package}_${version}_${architecture}.deb"
  if [ ! -f "$deb" ]; then
    fail "no package $deb"
    continue
  fi
  debs+=("$deb")
  dpkg-deb -I "$deb" control >"$work/control"
  field() { sed -n "s/^$1: //p" "$work/control"; }
  [ "$(field Package)" = "$package" ] || fail "Package is not $package"
  [ "$(field Version)" = "$version" ] || fail "$package: Version is not $version"
  [ "$(field Architecture)" = "$architecture" ] || fail "$package: Architecture is not $architecture"
  [ "$(field Section)" = misc ] || fail "$package: Section is $(field Section), not misc"
  [ -n "$(field Maintainer)" ] || fail "$package: no Maintainer"
  [ -n "$(field Description)" ] || fail "$package: no Description"
  # Every library the program needs belongs to a package it depends on;
  # the terminal's package needs no SDL2, the window's needs triven.
  depends="$(field Depends)"
  names="$(sed 's/([^)]*)//g; s/[|,]/\n/g' <<<"$depends" | tr -d ' ')"
  program="$build/$package"
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # ldd names the dynamic loader by its path alone.
    path="$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 } $1 ~ ("/" l "$") { print $1 }')"
    # dpkg knows a library by the path its package gave it, which a merged
    # /usr may reach through a link.
    owner="$({ dpkg -S "$path" || dpkg -S "$(readlink -f "$path")"; } 2>/dev/null | sed -n '1s/:.*//p')"
    if [ -z "$owner" ]; then
      fail "$library ($path) belongs to no Debian package"
    elif ! grep -Fxq "$owner" <<<"$names"; then
      fail "$package links $library of $owner, but Depends is: $depends"
    fi
  done
  if [ "$package" = triven ]; then
    grep -qi sdl <<<"$names" && fail "triven depends on SDL2: $depends"
  else
    grep -Fq "triven (= $version)" <<<"$depends" || fail "$package does not depend on triven (= $version): $depends"
  fi

  # The contents: the package's files of the install tree, root's, the
  # program executable and everything else read-only.
  dpkg-deb -c "$deb" >"$work/contents"
  awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | sort >"$work/packaged"
  if ! diff -u <(expected_files "$package" | sort -u) "$work/packaged" >"$work/diff"; then
    fail "the files of $package differ from the install tree's:"
    cat "$work/diff" >&2
  fi
  awk '$2 != "root/root" { print "owned by " $2 ": " $6 }' "$work/contents" >"$work/owners"
  [ -s "$work/owners" ] && fail "$(cat "$work/owners")"
  awk '$1 !~ /^d/ && !(($6 ~ /^\.\/usr\/bin\// && $1 == "-rwxr-xr-x") ||
       ($6 !~ /^\.\/usr\/bin\// && $1 == "-rw-r--r--")) { print $1 " " $6 }' \
    "$work/contents" >"$work/modes"
  [ -s "$work/modes" ] && fail "unexpected modes in $package: $(cat "$work/modes")"
done
if [ -f "$work/package/triven_${version}_${architecture}.deb" ]; then
  mkdir -p "$work/unpacked"
  dpkg-deb -x "$work/package/triven_${version}_${architecture}.deb" "$work/unpacked"
  [ "$("$work/unpacked/usr/bin/triven" --version)" = "triven $version" ] ||
    fail "the packaged program does not say triven $version"
fi

# What Debian's own check says of the packages: no error, no warning (its
# notes, "I:", are only shown).
if command -v lintian >/dev/null && [ ${#debs[@]} -gt 0 ]; then
  status=0
  # Its caches in the check's own folder, not in /tmp, where it leaves them.
  mkdir -p "$work/tmp"
  TMPDIR="$work/tmp" lintian --no-cfg "${debs[@]}" >"$work/lintian.log" 2>&1 || status=$?
  grep -E '^[EW]:' "$work/lintian.log" >"$work/lintian-faults" || true
  if [ -s "$work/lintian-faults" ]; then
    fail "lintian reports:"
    cat "$work/lintian-faults" >&2
  elif [ "$status" -ne 0 ]; then
    fail "lintian ends with status $status: $(cat "$work/lintian.log")"
  fi
elif ! command -v lintian >/dev/null; then
  echo "check-install.sh: lintian is not installed: the packages are not checked by it" >&2
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the files are in $work" >&2
  exit 1
fi
echo "install tree and packages: as expected (${debs[*]})"
