#!/usr/bin/env bash
# The other tools the comparison scripts measure against (not needed by the build or tests).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends gdu ncdu jdupes rdfind hyperfine time python3
