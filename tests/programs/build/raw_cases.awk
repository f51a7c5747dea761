# Writes the raw data of the BUILD oracle: 2,000 cases of two 80-column records laid out as
# raw.dic describes them. Each numeric field draws one kind of value: a signed integer, a
# number with a point, a blank field, all '&', minus signs only, a letter, an inner blank, or a
# value too wide for its decimals. Fixed seed: the output is committed as raw.dat.
#   awk -f raw_cases.awk > raw.dat
function digits(n,    s, i) { s = ""; for (i = 0; i < n; i++) s = s int(rand() * 10); return s }
function pick(n) { return int(rand() * n) }
function place(text, width) {  # right-aligned, or left-aligned now and then
    if (length(text) > width) text = substr(text, length(text) - width + 1)
    if (pick(4) == 0) return sprintf("%-" width "s", text)
    return sprintf("%" width "s", text)
}
function value(width, decimals,    kind, sign, a, b, t) {
    kind = pick(11)
    if (kind <= 2) {  # integer, maybe signed
        sign = substr(" -+", pick(3) + 1, 1); if (sign == " ") sign = ""
        t = sign digits(1 + pick(width - 1))
        return sprintf("%" width "s", t)
    }
    if (kind == 3) {  # number with a point
        sign = pick(3) == 0 ? "-" : ""
        a = digits(pick(2)); b = digits(pick(decimals + 2))
        t = sign a "." b
        if (length(t) > width) t = sign "." digits(width - length(sign) - 1)
        if (t ~ /^-?\.?0*\.?0*$/ || t == "-." || t == ".") t = "1.5"
        return place(t, width)
    }
    if (kind == 4) return sprintf("%" width "s", "")
    if (kind == 5) { t = ""; while (length(t) < width) t = t "&"; return t }
    if (kind == 6) { t = ""; while (length(t) < 2 + pick(width - 1)) t = t "-"; return sprintf("%" width "s", t) }
    if (kind == 7) { t = digits(width - 1) "X"; return substr(t, 1, width) }
    if (kind == 8 && width >= 3) return sprintf("%" width "s", digits(1) " " digits(1))
    if (kind == 9 && decimals > 0) return sprintf("%" width "s", "9" digits(width - 2) ".")
    if (kind == 10) { split("-0 +00 -00 +0", zeros, " "); return sprintf("%" width "s", zeros[1 + pick(4)]) }
    return sprintf("%" width "s", digits(width))
}
function put(rec, location, text) {
    return substr(rec, 1, location - 1) text substr(rec, location + length(text))
}
BEGIN {
    srand(20261215)
    blank = sprintf("%160s", "")
    for (c = 1; c <= 2000; c++) {
        r = blank
        r = put(r, 1, sprintf("%5d", c))
        r = put(r, 10, value(4, 0))
        r = put(r, 20, value(5, 2))
        r = put(r, 30, value(3, 0))
        r = put(r, 40, value(4, 1))
        r = put(r, 85, value(6, 0))
        r = put(r, 100, substr("ABCDEFGH IJ", 1 + pick(4), 8))
        r = put(r, 120, value(5, 3))
        r = put(r, 150, value(3, 0))
        print substr(r, 1, 80)
        print substr(r, 81, 80)
    }
}
