#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs after the real-terminal tests, however they ended: a test killed on its timeout never
# runs its exit trap, so its tmux server (with the shells and tools in its panes, which end on
# the server's hangup) and its directory are ended and removed here.
# Usage: terminal_cleanup.sh WORK_DIRECTORY
set -u
work=$1
[ -d "$work" ] || exit 0
for socket in "$work"/*/tmux.sock; do
  [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null
done
rm -rf "${work:?}"/*
exit 0
