# Writes lines ended by CR LF, as Korva's dictionaries and data files are (sourced by the
# scripts of this folder that write data sets).
write_crlf <- function(lines, file) {
  con <- file(file, "wb")
  writeBin(charToRaw(paste0(paste(lines, collapse = "\r\n"), "\r\n")), con)
  close(con)
}
