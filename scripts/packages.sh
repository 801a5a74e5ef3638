# Sourced by ./run and ./check: the Debian packages that each job needs, and a way to install the missing ones.

build_packages=(g++ cmake ninja-build ccache pkg-config googletest libboost-dev libfmt-dev libstb-dev
  libx11-dev libcairo2-dev libfontconfig-dev libasound2-dev fonts-lato)
windows_packages=(g++-mingw-w64-x86-64-posix)
check_packages=(clang-format wine wine64 xvfb xauth xdotool)
bench_packages=(libfluidsynth-dev fluid-soundfont-gm)
fuzz_packages=(clang libclang-rt-14-dev llvm)

install_packages() {
  local package missing=() as_root=()
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
