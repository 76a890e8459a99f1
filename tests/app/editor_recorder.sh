#!/bin/sh
# Stands in for an editor in the editor link tests: writes each of its
# arguments on a line of its own to the file named by ZELMOR_EDITOR_RECORD.
for argument in "$@"; do
  printf '%s\n' "$argument"
done > "$ZELMOR_EDITOR_RECORD"
