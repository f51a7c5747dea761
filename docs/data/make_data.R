# Writes R's mtcars and iris data sets as Korva dictionaries and fixed-format data files
# (docs/data/mtcars.dic, mtcars.dat, iris.dic, iris.dat), lines ended by CR LF.
# Numbers with decimals are written without the point: the dictionary gives the implied
# decimals. Run from docs/data:  Rscript make_data.R
write_crlf <- function(lines, file) {
  if (grepl("[.]dic$", file)) lines <- formatC(lines, width = -80)  # dictionary records: 80 columns
  con <- file(file, "wb")
  writeBin(charToRaw(paste0(paste(lines, collapse = "\r\n"), "\r\n")), con)
  close(con)
}
descriptor <- function(last) sprintf("   3   1%4d   1   1", last)
t_record <- function(number, name, location, width, decimals = 0, type = "", md1 = "") {
  sprintf("T%4d %-24s %4d%4d%1s%-1s   %7s", number, name, location, width,
          if (decimals > 0) as.character(decimals) else " ", type, md1)
}
c_record <- function(number, code, label) sprintf("C%4d         %5d  %s", number, code, label)
field <- function(x, width, decimals = 0) formatC(round(x * 10^decimals), width = width, format = "d")

# mtcars: 32 cars, a case number, the eleven measures and the model name.
m <- mtcars
write_crlf(c(descriptor(13),
  t_record(1, "CAR", 1, 2),
  t_record(2, "MILES PER GALLON", 4, 3, 1),
  t_record(3, "CYLINDERS", 8, 1),
  t_record(4, "DISPLACEMENT CU IN", 10, 4, 1),
  t_record(5, "GROSS HORSEPOWER", 15, 3),
  t_record(6, "REAR AXLE RATIO", 19, 3, 2),
  t_record(7, "WEIGHT 1000 LBS", 23, 4, 3),
  t_record(8, "QUARTER MILE SECONDS", 28, 4, 2),
  t_record(9, "ENGINE", 33, 1),
  c_record(9, 0, "V-SHAPED"), c_record(9, 1, "STRAIGHT"),
  t_record(10, "TRANSMISSION", 35, 1),
  c_record(10, 0, "AUTOMATIC"), c_record(10, 1, "MANUAL"),
  t_record(11, "FORWARD GEARS", 37, 1),
  t_record(12, "CARBURETORS", 39, 1),
  t_record(13, "MODEL", 41, 19, 0, "1")), "mtcars.dic")
write_crlf(paste(field(seq_len(nrow(m)), 2), field(m$mpg, 3, 1), field(m$cyl, 1),
  field(m$disp, 4, 1), field(m$hp, 3), field(m$drat, 3, 2), field(m$wt, 4, 3),
  field(m$qsec, 4, 2), field(m$vs, 1), field(m$am, 1), field(m$gear, 1), field(m$carb, 1),
  formatC(rownames(m), width = -19)), "mtcars.dat")

# iris: 150 flowers, a case number, the four measures in centimetres and the species.
i <- iris
write_crlf(c(descriptor(6),
  t_record(1, "FLOWER", 1, 3),
  t_record(2, "SEPAL LENGTH", 5, 2, 1),
  t_record(3, "SEPAL WIDTH", 8, 2, 1),
  t_record(4, "PETAL LENGTH", 11, 2, 1),
  t_record(5, "PETAL WIDTH", 14, 2, 1),
  t_record(6, "SPECIES", 17, 1),
  c_record(6, 1, "SETOSA"), c_record(6, 2, "VERSICOLOR"), c_record(6, 3, "VIRGINICA")),
  "iris.dic")
write_crlf(paste(field(seq_len(nrow(i)), 3), field(i$Sepal.Length, 2, 1),
  field(i$Sepal.Width, 2, 1), field(i$Petal.Length, 2, 1), field(i$Petal.Width, 2, 1),
  field(as.integer(i$Species), 1)), "iris.dat")


# The data sets below are written from one table each: per variable its name, values, width
# and decimals (and code labels); the fields follow one another, one blank apart, from column 1.
column <- function(name, values, width, decimals = 0, labels = NULL)
  list(name = name, values = values, width = width, decimals = decimals, labels = labels)
write_dataset <- function(stem, columns) {
  locations <- cumsum(c(1, head(sapply(columns, `[[`, "width") + 1, -1)))
  records <- descriptor(length(columns))
  for (k in seq_along(columns)) {
    v <- columns[[k]]
    records <- c(records, t_record(k, v$name, locations[k], v$width, v$decimals))
    for (code in names(v$labels))
      records <- c(records, c_record(k, as.integer(code), v$labels[[code]]))
  }
  write_crlf(records, paste0(stem, ".dic"))
  fields <- lapply(columns, function(v) field(v$values, v$width, v$decimals))
  write_crlf(do.call(paste, fields), paste0(stem, ".dat"))
}

# stackloss: 21 days of a plant, a case number, the three conditions and the stack loss.
s <- stackloss
write_dataset("stackloss", list(
  column("DAY", seq_len(nrow(s)), 2),
  column("AIR FLOW", s$Air.Flow, 2),
  column("WATER TEMPERATURE", s$Water.Temp, 2),
  column("ACID CONCENTRATION", s$Acid.Conc., 2),
  column("STACK LOSS", s$stack.loss, 2)))

# longley: 16 years of the US economy, a case number and the seven series.
l <- longley
write_dataset("longley", list(
  column("CASE", seq_len(nrow(l)), 2),
  column("GNP DEFLATOR", l$GNP.deflator, 4, 1),
  column("GNP", l$GNP, 6, 3),
  column("UNEMPLOYED", l$Unemployed, 4, 1),
  column("ARMED FORCES", l$Armed.Forces, 4, 1),
  column("POPULATION", l$Population, 6, 3),
  column("YEAR", l$Year, 4),
  column("EMPLOYED", l$Employed, 5, 3)))

# ToothGrowth: 60 guinea pigs, a case number, the tooth length, the supplement and the dose
# in milligrams a day (0.5, 1 or 2, written with one decimal).
g <- ToothGrowth
write_dataset("toothgrowth", list(
  column("ANIMAL", seq_len(nrow(g)), 2),
  column("TOOTH LENGTH", g$len, 3, 1),
  column("SUPPLEMENT", as.integer(g$supp), 1,
         labels = list("1" = "ORANGE JUICE", "2" = "ASCORBIC ACID")),
  column("DOSE MG", g$dose, 2, 1)))

# warpbreaks: 54 looms, a case number, the breaks, the wool and the tension.
w <- warpbreaks
write_dataset("warpbreaks", list(
  column("LOOM", seq_len(nrow(w)), 2),
  column("BREAKS", w$breaks, 2),
  column("WOOL", as.integer(w$wool), 1, labels = list("1" = "A", "2" = "B")),
  column("TENSION", as.integer(w$tension), 1,
         labels = list("1" = "LOW", "2" = "MEDIUM", "3" = "HIGH"))))

# faithful: 272 eruptions of Old Faithful; the waiting times are whole minutes, so they tie.
f <- faithful
write_crlf(c(descriptor(3),
  t_record(1, "ERUPTION", 1, 3),
  t_record(2, "ERUPTION MINUTES", 5, 4, 3),
  t_record(3, "WAITING MINUTES", 10, 2)), "faithful.dic")
write_crlf(paste(field(seq_len(nrow(f)), 3), field(f$eruptions, 4, 3), field(f$waiting, 2)),
  "faithful.dat")

# quakes: 1000 earthquakes off Fiji; magnitudes have one decimal, so they tie.
q <- quakes
write_crlf(c(descriptor(6),
  t_record(1, "QUAKE", 1, 4),
  t_record(2, "LATITUDE", 6, 5, 2),
  t_record(3, "LONGITUDE", 12, 5, 2),
  t_record(4, "DEPTH KM", 18, 3),
  t_record(5, "MAGNITUDE", 22, 2, 1),
  t_record(6, "STATIONS", 25, 3)), "quakes.dic")
write_crlf(paste(field(seq_len(nrow(q)), 4), field(q$lat, 5, 2), field(q$long, 5, 2),
  field(q$depth, 3), field(q$mag, 2, 1), field(q$stations, 3)), "quakes.dat")

# attitude: 30 departments, seven ratings (per cent favourable); V9 repeats the complaints
# with those of departments 28 to 30 recorded as 99, its missing-data code.
a <- attitude
write_crlf(c(descriptor(9),
  t_record(1, "DEPARTMENT", 1, 2),
  t_record(2, "RATING", 4, 2),
  t_record(3, "COMPLAINTS", 7, 2),
  t_record(4, "PRIVILEGES", 10, 2),
  t_record(5, "LEARNING", 13, 2),
  t_record(6, "RAISES", 16, 2),
  t_record(7, "CRITICAL", 19, 2),
  t_record(8, "ADVANCE", 22, 2),
  t_record(9, "COMPLAINTS RECORDED", 25, 2, 0, "", "99")), "attitude.dic")
recorded <- ifelse(seq_len(nrow(a)) <= 27, a$complaints, 99)
write_crlf(paste(field(seq_len(nrow(a)), 2), field(a$rating, 2), field(a$complaints, 2),
  field(a$privileges, 2), field(a$learning, 2), field(a$raises, 2), field(a$critical, 2),
  field(a$advance, 2), field(recorded, 2)), "attitude.dat")

# agriculture (package cluster): 12 countries of the European Community in 1993, the GNP per
# head and the per cent of the population working in agriculture, both with one decimal.
ag <- cluster::agriculture
write_dataset("agriculture", list(
  column("COUNTRY", seq_len(nrow(ag)), 2),
  column("GNP PER HEAD", ag$x, 3, 1),
  column("PER CENT IN AGRICULTURE", ag$y, 3, 1)))
