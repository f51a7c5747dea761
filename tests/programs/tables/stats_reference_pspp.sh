#!/bin/sh
# PSPP's CROSSTABS on the 3 x 4 fixture of stats_reference.R, as a second opinion at PSPP's
# printed precision; its output is kept in stats_reference_pspp.txt.
# Run: sh stats_reference_pspp.sh > stats_reference_pspp.txt
dir=$(mktemp -d)
cat > "$dir/t34.sps" <<'SPS'
DATA LIST FREE / row col w.
BEGIN DATA
1 1 5
1 2 3
1 3 2
1 4 1
2 1 2
2 2 6
2 3 4
2 4 3
3 1 1
3 2 2
3 3 5
3 4 8
END DATA.
WEIGHT BY w.
CROSSTABS /TABLES=row BY col /STATISTICS=ALL.
SPS
pspp -O format=txt "$dir/t34.sps" -o "$dir/out.txt" >/dev/null 2>&1
cat "$dir/out.txt"
rm -rf "$dir"
