# The package check: with everything present it installs nothing and asks for no privileges, even for
# a user without root and without sudo; with something missing it installs just that, and a user who
# cannot install is told so instead of failing inside apt-get.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/qln-deps.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work")
# The plain user runs a copy: the checkout itself may sit in a folder only its owner can enter.
cp "$src/scripts/deps.sh" "$work/deps.sh"
chmod 644 "$work/deps.sh"

for args in "" --test; do
  out=$("${nobody[@]}" bash "$work/deps.sh" $args 2>&1) || fail "deps.sh $args failed for a plain user: $out"
  [ -z "$out" ] || fail "deps.sh $args with everything installed said: $out"
done

# Stand-ins that report one package missing and record what would be run.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for a; do last=$a; done
[ "$last" = qt6-wayland ] && exit 1
printf 'install ok installed'
STUB
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod 755 "$work"/bin/*

# Root installs the one missing package, without sudo.
PATH=$work/bin:$PATH bash "$work/deps.sh" >/dev/null
grep -qx 'apt-get install -y -q qt6-wayland' "$work/calls" || fail "root did not install the missing package: $(cat "$work/calls")"
grep -q '^sudo' "$work/calls" && fail "root asked sudo"
rm "$work/calls"

# A user without sudo is told what is missing; nothing is run.
rm "$work/bin/sudo"
if out=$("${nobody[@]}" PATH="$work/bin:/usr/bin:/bin" bash "$work/deps.sh" 2>&1); then
  fail "a user without sudo was not told: $out"
fi
grep -q 'qt6-wayland' <<<"$out" || fail "the message does not name the package: $out"
[ ! -e "$work/calls" ] || fail "something was run: $(cat "$work/calls")"
echo "deps: ok"
