# Writes R's attitude and faithful data sets as Korva dictionaries and fixed-format data files
# (docs/data/attitude.dic, attitude.dat, faithful.dic, faithful.dat), with the helpers of
# make_data.R (sourcing it writes the mtcars and iris files again, unchanged).
# Run from docs/data:  Rscript make_attitude_faithful.R
source("make_data.R")

# attitude: 30 departments, the overall rating and six questions (percent favourable).
a <- attitude
write_crlf(c(descriptor(8),
  t_record(1, "DEPARTMENT", 1, 2),
  t_record(2, "RATING", 4, 2),
  t_record(3, "COMPLAINTS", 7, 2),
  t_record(4, "PRIVILEGES", 10, 2),
  t_record(5, "LEARNING", 13, 2),
  t_record(6, "RAISES", 16, 2),
  t_record(7, "CRITICAL", 19, 2),
  t_record(8, "ADVANCE", 22, 2)), "attitude.dic")
write_crlf(paste(field(seq_len(nrow(a)), 2), field(a$rating, 2), field(a$complaints, 2),
  field(a$privileges, 2), field(a$learning, 2), field(a$raises, 2), field(a$critical, 2),
  field(a$advance, 2)), "attitude.dat")

# faithful: 272 eruptions of Old Faithful, their length and the wait before them (minutes).
f <- faithful
write_crlf(c(descriptor(3),
  t_record(1, "ERUPTION", 1, 3),
  t_record(2, "ERUPTION MINUTES", 5, 4, 3),
  t_record(3, "WAITING MINUTES", 10, 2)), "faithful.dic")
write_crlf(paste(field(seq_len(nrow(f)), 3), field(f$eruptions, 4, 3), field(f$waiting, 2)),
  "faithful.dat")
