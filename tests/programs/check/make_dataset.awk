# Writes the random dataset of the CHECK and CONCHECK agreement tests: checks.dic (code labels
# left- and right-justified, negative codes) and checks.dat (2000 cases), with a fixed seed.
# Run: awk -f make_dataset.awk  (in this directory)
function pick(n) { return int(rand() * n) }
function signed3(x) { return x < 0 ? sprintf("-%02d", -x) : sprintf("%03d", x) }
function variable(n, name, loc, w, type) {
    printf("T%4d %-24s %4d%4d %s\n", n, name, loc, w, type) > dic
}
function label_left(n, code, text) { printf("C%4d         %-5s  %s\n", n, code, text) > dic }
function label_right(n, code, text) { printf("C%4d         %5s  %s\n", n, code, text) > dic }
BEGIN {
    srand(19)
    dic = "checks.dic"
    dat = "checks.dat"
    print "   3   1   8   1   1" > dic
    variable(1, "ID", 1, 4, " ")
    variable(2, "REGION", 5, 1, " ")
    for (c = 1; c <= 4; ++c) label_left(2, c, "REGION " c)
    variable(3, "GROUP", 6, 2, " ")
    for (c = 1; c <= 12; ++c) label_right(3, c, "GROUP " c)
    variable(4, "SCORE", 8, 3, " ")
    variable(5, "CHANGE", 11, 3, " ")
    for (c = -9; c <= 9; ++c) if (c < 0) label_left(5, c, "DOWN"); else label_right(5, c, "UP")
    variable(6, "KIND", 14, 2, "1")
    variable(7, "AGE", 16, 2, " ")
    variable(8, "INCOME", 18, 5, " ")
    split("AA AB BA ZZ A_", kinds, " ")
    for (k = 1; k <= 2000; ++k) {
        kind = kinds[1 + pick(5)]
        sub(/_/, " ", kind)
        r = pick(20)
        income = r == 0 ? 0 : r == 1 ? 99999 : pick(100000)
        printf("%04d%d%02d%s%s%s%02d%05d\n", k, 1 + pick(5), pick(15), signed3(pick(151) - 25),
               signed3(pick(25) - 12), kind, pick(100), income) > dat
    }
}
