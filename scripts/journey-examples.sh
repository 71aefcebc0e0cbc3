#!/usr/bin/env bash
# Rewrites the two worked journeys in docs/ads.md with what build/app/stunt-journey prints now
# (a test holds the document to it). Run after changing what an ad moment does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for fill in all none; do
  "$root/build/app/stunt-journey" --set ad_fill=$fill 2>/dev/null |
    sed -E 's|/tmp/stunt-journey-[A-Za-z0-9]+|/tmp/stunt-journey-XXXXXX|g' >"$root/build/journey-$fill.txt" || true
done
python3 - "$root" <<'PY'
import sys
root = sys.argv[1]
path = root + "/docs/ads.md"
doc = open(path).read()
for fill in ("all", "none"):
    marker = "`build/app/stunt-journey --set ad_fill=%s`" % fill
    at = doc.index(marker)
    start = doc.index("```\n", at) + 4
    end = doc.index("```", start)
    doc = doc[:start] + open(root + "/build/journey-%s.txt" % fill).read() + doc[end:]
open(path, "w").write(doc)
PY
echo "docs/ads.md: worked journeys updated"
