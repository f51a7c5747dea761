# Writes the data and the correction statements of the CORRECT oracle: 1,000 cases of two
# 80-column records in identifier order (as people.dic in correct_job_test.cpp lays them
# out) and 200 statements in the same order: LIST, DELETE, or one to three corrections with
# signed numbers, points, extra leading zeros and quoted texts holding '_' and '|'; blanks
# outside quotes are sprinkled in, as the statement allows. Fixed seed: both are committed.
#   awk -v data=cases.dat -v statements=statements.txt -f cases.awk
function pick(n) { return int(rand() * n) }
function digits(n,    s, i) { s = ""; for (i = 0; i < n; i++) s = s int(rand() * 10); return s }
function letters(n,    s, i) { s = ""; for (i = 0; i < n; i++) s = s substr("ABCDEFGHIJKLMNOP", 1 + pick(16), 1); return s }
function text(n,    s, i) { s = ""; for (i = 0; i < n; i++) s = s substr("AB C_D|EF", 1 + pick(9), 1); return s }
function spaced(s) { return pick(3) == 0 ? " " s " " : s }
# A number that fits width w with d decimals once normalised.
function number(w, d,    kind, sign, n) {
    kind = pick(4)
    sign = pick(3) == 0 ? "-" : pick(4) == 0 ? "+" : ""
    n = w - d - (sign == "-" ? 1 : 0); if (n < 1) { sign = ""; n = w - d }
    if (kind == 0) return sign digits(1 + pick(w - (sign == "-")))         # integer, implied decimals
    if (kind == 1) return sign "00" digits(1 + pick(w - 1 - (sign == "-")))  # extra leading zeros
    if (n < 1) return digits(1 + pick(w))
    # With a point; a negative one is kept away from zero.
    if (sign == "-") return sign (1 + pick(9)) digits(pick(n - 1)) "." digits(pick(d + 2))
    return sign digits(pick(n)) "." digits(1 + pick(d + 1))
}
BEGIN {
    srand(20261216)
    # number, location, width, decimals, type
    split("2 6 3 0 0|3 10 6 2 0|4 20 10 0 1|5 85 4 1 0|6 100 8 0 1|7 150 1 0 0", rows, "|")
    for (k = 1; k <= 6; k++) { split(rows[k], f, " "); num[k] = f[1]; loc[k] = f[2]; wid[k] = f[3]; dec[k] = f[4]; typ[k] = f[5] }
    for (c = 1; c <= 1000; c++) {
        r = sprintf("%04d %03d %06d    %-10s", c, pick(1000), pick(1000000), letters(10))
        r = sprintf("%-80s", r)
        r2 = sprintf("    %04d          %-8s", pick(10000), letters(8))
        r2 = sprintf("%-69s%d", r2, pick(10))
        print r > data
        print sprintf("%-80s", r2) > data
    }
    # 200 distinct cases, ascending.
    while (chosen < 200) { c = 1 + pick(1000); if (!(c in taken)) { taken[c] = 1; chosen++ } }
    for (c = 1; c <= 1000; c++) {
        if (!(c in taken)) continue
        s = "ID=" spaced(sprintf("%04d", c)) ","
        kind = pick(20)
        if (kind < 2) { print s spaced("LIST") > statements; continue }
        if (kind < 5) { print s spaced("DELETE") > statements; continue }
        items = 1 + pick(3)
        for (i = 1; i <= items; i++) {
            k = 1 + pick(6)
            if (typ[k] == 1) v = pick(2) ? "'" text(wid[k]) "'" : letters(wid[k])
            else if (pick(10) == 0) v = "'" letters(wid[k]) "'"
            else v = number(wid[k], dec[k])
            s = s (i > 1 ? "," : "") spaced("V" num[k] "=" v)
        }
        print s > statements
    }
}
