# The delimited export of exchange200.dat (all six variables in order) as the exchange-file
# format gives it, computed from the fixed columns: -v dlm=<delimiter> mark=<decimal mark>
# quote=<quote character, empty for none> names=0|1 codes=0|1. Lines end with CR LF.
function quoted(s,    out, i, c) {
    if (quote == "") return s
    out = quote
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        out = out c
        if (c == quote) out = out c
    }
    return out quote
}
function number(field, d,    v, s) {
    v = field + 0
    s = d > 0 ? sprintf("%." d "f", v / (10 ^ d)) : sprintf("%d", v)
    if (mark != ".") sub(/\./, mark, s)
    return s
}
function text(field) {
    sub(/ +$/, "", field)
    return field == "" ? " " : field
}
BEGIN {
    split("ID AMOUNT BIG SCORE CITY RATE", name, " ")
    if (names) {
        line = ""
        for (k = 1; k <= 6; k++) line = line quoted(name[k]) dlm
        printf "%s\r\n", line
    }
    if (codes) {
        line = ""
        for (k = 1; k <= 6; k++) line = line sprintf("%6d", k) dlm
        printf "%s\r\n", line
    }
}
{
    sub(/\r$/, "")
    printf "%s%s%s%s%s%s%s%s%s%s%s%s\r\n", \
        number(substr($0, 1, 3), 0), dlm, number(substr($0, 4, 7), 2), dlm, \
        number(substr($0, 11, 9), 0), dlm, number(substr($0, 20, 3), 0), dlm, \
        quoted(text(substr($0, 23, 14))), dlm, number(substr($0, 37, 4), 4), dlm
}
