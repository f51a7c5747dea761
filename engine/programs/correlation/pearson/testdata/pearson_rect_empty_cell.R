# The column variable Y of the rectangular cell (Z, Y): cases 6-10, Y = k^2 mod 7, Z = k.
# Prints the mean, the standard deviation (divisor n - 1), the correlation and the covariance
# (divisor n) that PEARSON's MATR=RECT listing shows for row Z:
# 1.6000000 1.5165751 0.6255432 1.2000000
k <- 6:10
y <- (k * k) %% 7
z <- k
print(c(mean(y), sd(y), cor(y, z), cov(y, z) * 4 / 5), digits = 8)
