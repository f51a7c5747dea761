# Writes the 200-case dataset the exchange-file checks export: exchange200.dic and .dat.
# Decimals, negatives, 9-digit fields, missing codes (SCORE 999), alphabetic values with
# blanks, commas and apostrophes, a field whose decimals fill its width.
import random

random.seed(200)
cities = ["NEW YORK", "O'HARE", "PARIS, TX", "ST. JOHN'S, NL", "A", "", "LE MANS",
          "KING'S LYNN", "X,Y", "  LEAD BLANK"]


def card(fields):
    r = [" "] * 80
    for col, text in fields:
        r[col - 1:col - 1 + len(text)] = list(text)
    return "".join(r)


def t(n, name, loc, width, dec="", typ="", md1=""):
    return card([(1, "T"), (2, "%4d" % n), (7, name), (32, "%4d" % loc), (36, "%4d" % width),
                 (40, dec), (41, typ), (45, "%7s" % md1 if md1 else "")])


dic = [card([(4, "3"), (5, "   1"), (9, "   6"), (16, "1"), (20, "1")]),
       t(1, "ID", 1, 3), t(2, "AMOUNT", 4, 7, "2"), t(3, "BIG", 11, 9),
       t(4, "SCORE", 20, 3, md1="999"), t(5, "CITY", 23, 14, typ="1"), t(6, "RATE", 37, 4, "4")]


def signed(v, w):
    return ("-%0*d" % (w - 1, -v)) if v < 0 else "%0*d" % (w, v)


rows = []
for i in range(1, 201):
    amount = random.randint(-99999, 999999)
    big = random.choice([random.randint(0, 999999999), 123456789, 16777217, 999999999, 0])
    score = 999 if i % 17 == 0 else random.randint(0, 998)
    city = cities[i % len(cities)]
    rate = random.randint(0, 9999)
    rows.append("%03d%s%09d%03d%-14s%04d" % (i, signed(amount, 7), big, score, city, rate))

with open("exchange200.dic", "w", newline="") as f:
    f.write("".join(r + "\r\n" for r in dic))
with open("exchange200.dat", "w", newline="") as f:
    f.write("".join(r + "\r\n" for r in rows))
