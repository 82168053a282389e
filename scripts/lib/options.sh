# What every script of ours does with its arguments first: --help prints its usage and
# what it does, --version its name and the project's version (both as the only argument,
# before anything is installed or built), and an option it does not know is refused in
# one line.

# options_version: the version the build gives the programs (CMakeLists.txt's project()).
options_version() {
  sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt"
}

# answer_help_version NAME HELP ARGS...: answers --help and --version and exits.
answer_help_version() {
  local name=$1 help=$2
  shift 2
  [ $# -eq 1 ] || return 0
  case $1 in
    --help|-h) printf '%s\n' "$help"; exit 0 ;;
    --version) echo "$name $(options_version)"; exit 0 ;;
  esac
}

# refuse_arguments NAME MAX ARGS...: refuses any option, and more than MAX other arguments.
refuse_arguments() {
  local name=$1 max=$2
  shift 2
  local arg count=0
  for arg in "$@"; do
    case $arg in
      -*) echo "$name: unknown option $arg (see --help)" >&2; exit 2 ;;
      *) count=$((count + 1)) ;;
    esac
  done
  [ "$count" -le "$max" ] || { echo "$name: too many arguments (see --help)" >&2; exit 2; }
}
