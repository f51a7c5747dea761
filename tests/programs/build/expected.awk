# The expected result of the BUILD oracle, worked out from raw.dat with substr alone: the
# packed output records (stdout) and, in the file named by -v report=, the bad-field lines of
# each case ("case code variables", "+ variables" for a continuation line) and a last line
# "bad written". A field is normalised as the data files hold numbers: zero-filled, '-' first,
# the point removed and the value rounded half away from zero to the variable's decimals.
#   awk -v report=report.txt -f expected.awk raw.dat > expected.dat
function fill(c, n,    t) { t = ""; while (length(t) < n) t = t c; return t }
function strip(t) { sub(/^ +/, "", t); return t }
# Sets code (0 valid, 1 blank, 4 bad, 8 too wide, 9 inner blank) and returns the field. The
# number begins at its first significant character: blanks and zeros before it, and after a
# sign, are leading zeros.
function check(text, w, d,    s, neg, zero, a, b, digs, up, k, bad) {
    code = 0
    if (text == fill("&", w)) { code = 4; return fill("9", w) }
    s = text; zero = s ~ /^[ 0]*0/; sub(/^[ 0]+/, "", s)
    if (s == "") { if (zero) return fill("0", w); code = 1; return text }
    neg = 0
    if (s ~ /^[+-]/) {
        neg = substr(s, 1, 1) == "-"; s = substr(s, 2)
        if (neg && s ~ /^-/) {
            if (s ~ /^-+$/) { code = 4; return fill("9", w) }
            code = s ~ / / ? 9 : 4; return fill("9", w)
        }
        zero = s ~ /^[ 0]*0/; sub(/^[ 0]+/, "", s)
        if (s == "") { if (zero) return fill("0", w); code = 1; return text }
    }
    if (s ~ /^[0-9]+$/) {
        s = fill("0", w - length(s)) s
        return neg ? "-" substr(s, 2) : s
    }
    if (s ~ /^[0-9]*\./) {
        sub(/ +$/, "", s); s = s fill("0", w)  # trailing blanks of the field count as zeros
        a = substr(s, 1, index(s, ".") - 1); b = substr(s, index(s, ".") + 1)
        bad = b; gsub(/[0-9]/, "", bad)
        if (bad != "") { code = bad ~ /^ / ? 9 : 4; return fill("9", w) }
        b = b fill("0", d + 1)
        digs = a substr(b, 1, d); up = substr(b, d + 1, 1) >= "5"
        sub(/^0+/, "", digs)
        if (up) {  # add one to the decimal string
            k = length(digs)
            while (k > 0 && substr(digs, k, 1) == "9") { digs = substr(digs, 1, k - 1) "0" substr(digs, k + 1); k-- }
            digs = k == 0 ? "1" digs : substr(digs, 1, k - 1) (substr(digs, k, 1) + 1) substr(digs, k + 1)
        }
        if (digs == "") digs = "0"
        if (length(digs) + neg > w) { code = 8; return fill("9", w) }
        s = fill("0", w - length(digs)) digs
        return neg ? "-" substr(s, 2) : s
    }
    sub(/^[0-9]+/, "", s)
    code = s ~ /^ / ? 9 : 4; return fill("9", w)
}
function flush() {
    if (n == 0) return
    line = continued ? "+" : pending_case " " pending_code
    for (i = 1; i <= n; i++) line = line " " vars[i]
    print line > report
    n = 0
}
function add(c, v, k) {
    if (n > 0 && (c != pending_case || k != pending_code)) { flush(); continued = 0 }
    if (n == (continued ? 25 : 5)) { flush(); continued = 1 }
    if (n == 0) { pending_case = c; pending_code = k }
    vars[++n] = v
}
BEGIN {
    # number, location, width, decimals, type, replacement (blank: none)
    split("1 1 5 0 0 -|2 10 4 0 0 -|3 20 5 2 0 00000|4 30 3 0 0 999|5 40 4 1 0 -099|6 85 6 0 0 999999|7 100 8 0 1 -|8 120 5 3 0 -|9 150 3 0 0 999", rows, "|")
    for (k = 1; k <= 9; k++) {
        split(rows[k], f, " ")
        num[k] = f[1]; loc[k] = f[2]; wid[k] = f[3]; dec[k] = f[4]; typ[k] = f[5]; rep[k] = f[6]
    }
    n = 0; continued = 0
}
NR % 2 == 1 { first = sprintf("%-80s", $0); next }
{
    raw = first sprintf("%-80s", $0)
    cases++
    out = ""; bad = 0
    for (k = 1; k <= 9; k++) {
        text = substr(raw, loc[k], wid[k])
        if (typ[k] == 1) { out = out text; continue }
        field = check(text, wid[k], dec[k])
        if (code == 1 && rep[k] != "-") { field = rep[k]; code = 0 }
        if (code != 0) { bad = 1; add(cases, num[k], code) }
        out = out field
    }
    flush(); continued = 0
    bad_cases += bad
    print out
}
END { print bad_cases + 0, cases + 0 > report }
