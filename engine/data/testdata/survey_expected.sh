#!/bin/sh
# Regenerates the survey fixture for the dataset tests: survey_lines.inc holds the dictionary and
# data lines as C++ literals, survey_expected.inc the values awk reads from the same fixed
# columns the dictionary gives (implied decimals applied), one row per case and variable.
cd "$(dirname "$0")"
for f in survey.dic survey.dat; do
    awk '{ sub(/\r$/, ""); printf "\"%s\",\n", $0 }' "$f" > "${f%.*}_${f#*.}.inc"
done
awk 'NR == FNR {
        sub(/\r$/, "")
        if (substr($0, 1, 1) == "T") {
            n = substr($0, 2, 4) + 0; loc[n] = substr($0, 32, 4) + 0; wid[n] = substr($0, 36, 4) + 0
            dec[n] = substr($0, 40, 1) + 0; typ[n] = substr($0, 41, 1); if (n > nv) nv = n
        }
        next
     }
     {
        sub(/\r$/, ""); line = sprintf("%-80s", $0)
        if ((FNR - 1) % 2 == 0) { buf = line; next }
        buf = buf line; c++
        for (v = 1; v <= nv; v++) {
            f = substr(buf, loc[v], wid[v])
            if (typ[v] == "1") printf "{%d, %d, 0.0, \"%s\"},\n", c, v, f
            else printf "{%d, %d, %.6f, \"\"},\n", c, v, (f + 0) / 10 ^ dec[v]
        }
     }' survey.dic survey.dat > survey_expected.inc
