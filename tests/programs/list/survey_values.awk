# Reads a dictionary (location form, one record per case) and its data file and prints, for
# every case, the values of all variables in the form LIST shows them, separated by "|":
# alphabetic fields as they stand; numbers right-aligned in their width, with one column more
# and a decimal point when they have decimals, and no zero before the point.
# Usage: awk -f survey_values.awk survey.dic survey.dat > survey_values.txt
{ sub(/\r$/, "") }
FNR == NR {
    if (substr($0, 1, 1) == "T") {
        n++
        loc[n] = substr($0, 32, 4) + 0
        wid[n] = substr($0, 36, 4) + 0
        dec[n] = substr($0, 40, 1) + 0
        alpha[n] = substr($0, 41, 1) == "1"
    }
    next
}
{
    line = ""
    for (k = 1; k <= n; k++) {
        field = substr($0, loc[k], wid[k])
        if (alpha[k]) {
            value = field
        } else if (dec[k] == 0) {
            value = sprintf("%" wid[k] "d", field + 0)
        } else {
            value = sprintf("%." dec[k] "f", (field + 0) / 10 ^ dec[k])
            sub(/^0\./, ".", value)
            sub(/^-0\./, "-.", value)
            value = sprintf("%" (wid[k] + 1) "s", value)
        }
        line = line (k > 1 ? "|" : "") value
    }
    print line
}
