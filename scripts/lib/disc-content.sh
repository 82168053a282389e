# Shared by the scripts that stage a disc or write its image: the content folder an
# author names with --from, the build they stage from, and their one-line refusals.
# Sourced from the repository's root folder, not run.

# content_problem FOLDER: why FOLDER cannot be a disc's content, or nothing.
content_problem() {
  if [ ! -d "$1" ]; then
    echo "$1 is not a folder"
  elif [ ! -r "$1" ] || [ ! -x "$1" ]; then
    echo "$1 cannot be read"
  elif [ -z "$(find "$1" -mindepth 1 -maxdepth 1 -type d -iname data -print -quit)" ]; then
    echo "$1 is not a disc's content folder: it holds no data folder"
  fi
}

# absolute PATH: PATH made absolute against the current folder, without resolving links.
absolute() {
  case $1 in /*) printf '%s\n' "$1" ;; *) printf '%s\n' "$PWD/$1" ;; esac
}

# nested A B: true when folder A is B or lies inside it.
nested() {
  local a b
  a=$(realpath -m "$1") b=$(realpath -m "$2")
  [ "$a" = "$b" ] || [[ "$a" == "$b"/* ]]
}

# build_for_disc BUILD_FOLDER TARGET...: installs what is missing, configures BUILD_FOLDER
# once (the default preset for build/) and builds the targets.
build_for_disc() {
  local build=$1
  shift
  bash scripts/install-deps.sh
  if [ ! -f "$build/build.ninja" ]; then
    if [ "$build" = "$PWD/build" ]; then
      cmake --preset default
    else
      cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
  fi
  cmake --build "$build" --target "$@" -j2
}

# options_version, the project's version, for the scripts' --version.
source "$(dirname "${BASH_SOURCE[0]}")/options.sh"

# die MESSAGE: one line on standard error, exit status 1.
die() {
  echo "${SCRIPT_NAME:-$0}: $*" >&2
  exit 1
}
