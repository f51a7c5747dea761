# Applies the correction statements of the CORRECT oracle to its cases with substr alone and
# prints the corrected data: every case not deleted, as its two 80-column records. A number is
# normalised as the data files hold it (zero-filled, '-' first, the point removed and the
# value rounded half away from zero to the variable's decimals); a quoted value is taken as
# text, '_' standing for an apostrophe and '|' for a comma.
#   awk -f expected.awk statements.txt cases.dat > expected.dat
function fill(c, n,    t) { t = ""; while (length(t) < n) t = t c; return t }
function squeeze(s,    out, i, ch, quoted) {
    out = ""; quoted = 0
    for (i = 1; i <= length(s); i++) {
        ch = substr(s, i, 1)
        if (ch == "'") quoted = !quoted
        if (ch != " " || quoted) out = out ch
    }
    return out
}
function unescape(t) { gsub(/_/, "'", t); gsub(/\|/, ",", t); return t }
function normalised(v, w, d,    neg, a, b, digs, up, k) {
    neg = substr(v, 1, 1) == "-"; sub(/^[+-]/, "", v)
    if (index(v, ".") == 0) {
        digs = v
    } else {
        a = substr(v, 1, index(v, ".") - 1); b = substr(v, index(v, ".") + 1) fill("0", d + 1)
        digs = a substr(b, 1, d); up = substr(b, d + 1, 1) >= "5"
        if (up) {
            sub(/^0+/, "", digs); k = length(digs)
            while (k > 0 && substr(digs, k, 1) == "9") { digs = substr(digs, 1, k - 1) "0" substr(digs, k + 1); k-- }
            digs = k == 0 ? "1" digs : substr(digs, 1, k - 1) (substr(digs, k, 1) + 1) substr(digs, k + 1)
        }
    }
    sub(/^0+/, "", digs)
    if (digs == "") return fill("0", w)
    digs = fill("0", w - length(digs)) digs
    return neg ? "-" substr(digs, 2) : digs
}
BEGIN {
    split("2 6 3 0 0|3 10 6 2 0|4 20 10 0 1|5 85 4 1 0|6 100 8 0 1|7 150 1 0 0", rows, "|")
    for (k = 1; k <= 6; k++) { split(rows[k], f, " "); loc[f[1]] = f[2]; wid[f[1]] = f[3]; dec[f[1]] = f[4]; typ[f[1]] = f[5] }
}
FNR == NR {
    s = squeeze($0)
    id = substr(s, 4, 4)
    action[id] = substr(s, 9)
    next
}
FNR % 2 == 1 { first = $0; next }
{
    c = first $0
    id = substr(c, 1, 4)
    if (id in action) {
        a = action[id]
        if (a == "DELETE") next
        if (a != "LIST") {
            n = split(a, items, ",")
            for (i = 1; i <= n; i++) {
                v = substr(items[i], index(items[i], "=") + 1)
                num = substr(items[i], 2, index(items[i], "=") - 2) + 0
                if (substr(v, 1, 1) == "'") field = unescape(substr(v, 2, length(v) - 2))
                else if (typ[num] == 1) field = unescape(v)
                else field = normalised(v, wid[num], dec[num])
                c = substr(c, 1, loc[num] - 1) field substr(c, loc[num] + wid[num])
            }
        }
    }
    print substr(c, 1, 80)
    print substr(c, 81, 80)
}
