# Shared by the fixture scripts beside it: crlf(lines, name) writes the lines with CR LF ends
# into the file name in the folder `here` that the calling script has set to its own.
crlf <- function(lines, name) {
  f <- file(file.path(here, name), "wb")
  writeChar(paste0(lines, "\r\n", collapse = ""), f, eos = NULL)
  close(f)
}
