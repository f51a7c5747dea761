# What CHECK and CONCHECK must report on checks.dat, computed from the fields directly:
# the code lists of check_statements.txt and the conditions of the recode statements of
# concheck_setup.txt. Run: awk -f expected.awk checks.dat > expected.txt
# Lines: "BAD id" for a bad case, "VALUE v text" for each invalid value (in variable order);
# "FAIL id t" for each failure of test t; then "COUNT t failures" per test and
# "TOTALS cases failures failing-cases".
function num(s) { return s + 0 }
{
    id = substr($0, 1, 4); v2 = substr($0, 5, 1); v3 = substr($0, 6, 2)
    v4 = substr($0, 8, 3); v5 = substr($0, 11, 3); v6 = substr($0, 14, 2)
    v7 = substr($0, 16, 2); v8 = substr($0, 18, 5)
    n = 0
    # VARS=(V2,V3,V5) take the code labels; the statements V3=1-10 and V8 (twice) override.
    if (!(num(v2) >= 1 && num(v2) <= 4)) bad[++n] = "2 " v2
    if (!(num(v3) >= 1 && num(v3) <= 10)) bad[++n] = "3 " v3
    if (!(num(v4) >= -10 && num(v4) <= 100)) bad[++n] = "4 " v4
    if (!(num(v5) >= -9 && num(v5) <= 9)) bad[++n] = "5 " v5
    if (!(v6 == "AA" || v6 == "AB" || v6 == "BA")) bad[++n] = "6 " v6
    if ((num(v7) >= 0 && num(v7) <= 17) || num(v7) == 99) bad[++n] = "7 " v7
    if (num(v8) == 0 || num(v8) == 99999) bad[++n] = "8 " v8
    if (n > 0) {
        print "BAD " id
        for (i = 1; i <= n; ++i) print "VALUE " bad[i]
    }
    cases++
    f = 0
    if (num(v7) < 18) { print "FAIL " id " 1"; count[1]++; f++ }
    if (num(v4) > num(v7)) { print "FAIL " id " 2"; count[2]++; f++ }
    if (num(v3) >= 11) { print "FAIL " id " 30"; count[30]++; f++ }
    failures += f
    if (f > 0) failing++
}
END {
    print "COUNT 1 " count[1] + 0
    print "COUNT 2 " count[2] + 0
    print "COUNT 30 " count[30] + 0
    print "TOTALS " cases " " failures " " failing
}
