#!/bin/sh
# Fails when an include runs against the layering: platform is the ground, and inside engine/
# model < scan < write, read < page, with write/ and read/ not including each other.
set -eu
cd "$(dirname "$0")/.."
rank() {
  case $1 in
    platform) echo 0 ;; model) echo 1 ;; scan) echo 2 ;; write|read) echo 3 ;; page) echo 4 ;;
  esac
}
status=0
for file in $(git ls-files 'platform/*' 'engine/*'); do
  case $file in platform/*) from=platform ;; *) from=$(echo "$file" | cut -d/ -f2) ;; esac
  for target in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
    case $target in
      platform/*) to=platform ;;
      engine/*/*) to=$(echo "$target" | cut -d/ -f2) ;;
      quillmart/*) continue ;;
      *) [ "$from" = platform ] && { echo "$file includes $target"; status=1; }; continue ;;
    esac
    if [ "$(rank "$to")" -gt "$(rank "$from")" ] ||
       { [ "$from" != "$to" ] && [ "$(rank "$to")" -eq "$(rank "$from")" ]; }; then
      echo "$file includes $target"
      status=1
    fi
  done
done
exit $status
