#!/usr/bin/env bash
# Every `kind` the disc check can report is listed in the README, and the README lists
# no kind the check does not have.
#   bash readme_kinds.sh SOURCE_DIR
set -uo pipefail
SOURCE=$1
# Kinds are written as string literals of lower-case words joined by '-' where a finding
# is made, such as "photo-missing"; the program's file name is the one such literal
# that is no kind.
code=$(grep -ohE '"[a-z0-9]+(-[a-z0-9]+)+"' "$SOURCE"/disc-check/*.cpp | tr -d '"' | grep -vx quorrin-cd | sort -u)
readme=$(sed -n '/^The JSON `kind` of each finding/,/^$/p' "$SOURCE/README.md" | grep -oE '`[a-z0-9-]+`' | tr -d '`' \
  | grep -vx kind | sort -u)
[ -n "$readme" ] || { echo "FAIL: the README lists no kinds"; exit 1; }
missing=$(comm -23 <(echo "$code") <(echo "$readme"))
extra=$(comm -13 <(echo "$code") <(echo "$readme"))
[ -z "$missing" ] || echo "FAIL: kinds the README does not list: $missing"
[ -z "$extra" ] || echo "FAIL: kinds the README lists that the check does not have: $extra"
[ -z "$missing$extra" ]
