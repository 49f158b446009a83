#!/bin/sh
# Stands in for the desktop's opener in tests: records the address, exits with QM_OPEN_EXIT.
printf '%s\n' "$1" >> "$QM_OPEN_RECORD"
exit "${QM_OPEN_EXIT:-0}"
