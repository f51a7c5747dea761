# Writes grouped.dat, the generated dataset of the AGGREG job tests: 160 groups of 1 to 50
# consecutive cases with equal keys (every 17th group repeats the key of the group before
# the last), columns 1-4 key, 5-7 COUNT (999 missing; every 11th group wholly), 8-12 SHARE
# with 2 decimals (9000 and above missing; every 13th group wholly), 13-16 CHANGE with
# 1 decimal (negative now and then), 17-18 CODE (the first case of a group).
import random

rng = random.Random(20261215)


def digits(v, w):
    s = str(abs(v)).zfill(w - (1 if v < 0 else 0))
    return "-" + s if v < 0 else s


lines = []
for g in range(160):
    key = 1000 + g - 2 if g % 17 == 16 else 1000 + g
    size = rng.randint(1, 50)
    code = chr(ord("A") + g % 26) + chr(ord("a") + rng.randrange(26))
    for c in range(size):
        count = 999 if g % 11 == 5 or rng.randrange(10) == 0 else rng.randrange(999)
        share = 9000 + rng.randrange(1000) if g % 13 == 7 or rng.randrange(7) == 0 else rng.randrange(9000)
        change = -rng.randrange(1000) if rng.randrange(5) == 0 else rng.randrange(10000)
        lines.append(str(key) + digits(count, 3) + digits(share, 5) + digits(change, 4) +
                     (code if c == 0 else "zz"))
with open("grouped.dat", "w", newline="") as f:
    for line in lines:
        f.write(line + "\r\n")
