// The numbers of a matrix file's cards as the windows' matrix reader takes them: the number that
// opens a field, read as far as it goes, whatever follows it. The descriptor, label and format
// cards give counts and codes this way; a value card's fields are numbers written in full.
#pragma once

#include <string_view>

namespace korva::fileformat {

// The integer that opens field: blanks (or tabs), an optional sign and digits, anything after
// them left unread. False when no digit follows, or the number is beyond 32 bits.
bool read_leading_integer(std::string_view field, int& value);

// The number that opens text: blanks, tabs or line ends, an optional sign, then digits or a
// point and the number they begin (a fraction, an exponent), anything after it left unread; a
// number beyond the range of a double is infinite, one below it 0. has_exponent (when given)
// says whether the number carried an exponent. False when there is none ("inf" and "nan" are
// none: no field of these files holds them).
bool read_leading_number(std::string_view text, double& value, bool* has_exponent = nullptr);

}  // namespace korva::fileformat
