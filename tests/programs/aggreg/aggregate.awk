# Independent reference for AGGREG on the generated dataset of aggreg_job_test.cpp: groups of
# consecutive equal keys (columns 1-4), the transferred field (columns 17-18), and per
# aggregated variable SUM, MEAN, VARI, SD, COUN, MIN, MAX written as AGGREG lays them out.
# Variables: V2 columns 5-7 (MD1 999), V3 columns 8-12 with 2 decimals (MD2 9000: 90.00 and
# above missing), V4 columns 13-16 with 1 decimal, R1 = V4 * 2 (2 working decimals).
# Parameters: -v cuto=50|100 -v dec=0..7 -v popu=0|1. Prints one record per group, then a line
# "overflows N groups G".
function pow10(n,   p) { p = 1; while (n-- > 0) p *= 10; return p }
function nines(w,   s) { s = ""; while (w-- > 0) s = s "9"; return s }
function zfill(v, w,   s, neg) {
    neg = v < 0; if (neg) v = -v
    s = sprintf("%.0f", v)
    if (length(s) > (neg ? w - 1 : w)) return ""
    while (length(s) < (neg ? w - 1 : w)) s = "0" s
    return neg ? "-" s : s
}
function halfaway(x) { return x < 0 ? -int(-x + 0.5) : int(x + 0.5) }
# A whole number into its field, the field's missing-data code (counted) when it does not fit.
function field(v, w,   s) {
    s = zfill(v, w)
    if (s == "") { overflows++; return mdcode(w) }
    return s
}
function statwidth(w, d, aw, ad) {
    W = w + aw; D = d + ad
    while (W > 9) { if (D > 0) { W--; D-- } else W = 9 }
    if (W < w) W = w
}
function mdcode(w) { return w <= 7 ? nines(w) : zfill(-999999, w) }
# The statistics of variable i (width w, decimals d, working decimals wd) of the group.
function stats(i, w, d, wd,   out, n, s, ss, t, num, den, x) {
    out = ""
    n = valid[i]; s = sum[i]; ss = sq[i]
    missing = (cases - n) / cases >= (cuto == 100 ? 0.995 : cuto / 100)
    # SUM
    statwidth(w, d, 3, 0)
    out = out (missing ? mdcode(W) : field(halfaway(s * pow10(D) / pow10(wd)), W))
    # MEAN
    statwidth(w, d, dec, dec)
    out = out (missing ? mdcode(W) : field(n == 0 ? 0 : halfaway(s * pow10(D) / pow10(wd) / n), W))
    # VARI and SD: dividing by n - 1, one value gives none (the missing code)
    num = n * ss - s * s; den = n * (n - popu)
    none = missing || (popu && n == 1)
    statwidth(w, d, dec, dec)
    if (none) out = out mdcode(W)
    else out = out field(n <= 1 ? 0 : halfaway(num * pow10(D) / pow10(2 * wd) / den), W)
    statwidth(w, d, dec, dec)
    if (none) out = out mdcode(W)
    else out = out field(n <= 1 ? 0 : halfaway(sqrt(num / den) / pow10(wd) * pow10(D)), W)
    # COUN
    out = out (n > 9999 ? field(9999, 4) : field(n, 4))
    # MIN and MAX in the variable's own width and decimals
    if (n == 0) { overflows += 2; out = out mdcode(w) mdcode(w) }
    else out = out field(halfaway(lo[i] * pow10(d) / pow10(wd)), w) \
                   field(halfaway(hi[i] * pow10(d) / pow10(wd)), w)
    return out
}
function add(i, v) { valid[i]++; sum[i] += v; sq[i] += v * v
    if (valid[i] == 1 || v < lo[i]) lo[i] = v
    if (valid[i] == 1 || v > hi[i]) hi[i] = v }
function finish() {
    if (cases == 0) return
    groups++
    # R1 (numbered -1) sorts before the dictionary variables.
    print stats(4, 6, 0, 2) key stats(1, 3, 0, 0) stats(2, 5, 2, 2) stats(3, 4, 1, 1) tran
}
{
    sub(/\r$/, "")
    k = substr($0, 1, 4)
    if (NR == 1 || k != key) {
        finish()
        key = k; tran = substr($0, 17, 2); cases = 0
        for (i = 1; i <= 4; i++) { valid[i] = 0; sum[i] = 0; sq[i] = 0 }
    }
    cases++
    a = substr($0, 5, 3) + 0; b = substr($0, 8, 5) + 0; c = substr($0, 13, 4) + 0
    if (a != 999) add(1, a)
    if (b < 9000) add(2, b)
    add(3, c)
    add(4, c * 20)
}
END { finish(); printf "overflows %d groups %d\n", overflows, groups }
