#!/usr/bin/env bash
# The other tools the comparison scripts measure against (not needed by the build or tests):
# the disk-usage and duplicate finders of bench/compare.sh, and for bench/idle_memory.sh an
# X server without a display (Xvfb) and two desktop applications of the distribution, one
# GTK (GNOME System Monitor) and one Qt Quick (Filelight), started the same way as ours.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends gdu ncdu jdupes rdfind hyperfine time python3 \
  xvfb gnome-system-monitor filelight
