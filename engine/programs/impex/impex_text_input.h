// IMPEX's text input: a line source with one record of look-ahead over a formatted unit, and
// the item readers that deliver names, texts, integers and reals separated by the run's
// delimiter, possibly quoted, spread over lines in any way. State: IXINP; settings: IXPAR.
// Item reader results: 0 all items delivered, 1 the input ended first, 2 an item was wrong
// (its message printed).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korva {

inline constexpr int32_t kItemsRead = 0;
inline constexpr int32_t kItemsEnded = 1;
inline constexpr int32_t kItemBad = 2;

// Starts the look-ahead on unit, opened for formatted sequential reading.
void IXOPEN(int32_t unit);
// line OUT := the look-ahead record; the next record becomes the look-ahead.
void IXNEXT(int32_t unit, std::string& line);
// flag OUT := the look-ahead met the end of the file.
void IXEOFQ(bool& flag);
// Takes the next line as the current line, echoed when echo > 0; 1 at the end of the input.
int32_t IXLINE(int32_t unit, int32_t echo);
// Starts the next item on a new line.
void IXFRESH();

// n texts into dest, each blanked to width characters and holding at most width of the item.
// Quoted items (quote character set) may hold the delimiter, and a doubled quote stands for one.
int32_t IXSTR(int32_t unit, int32_t eofmsg, std::span<std::string> dest, int32_t width, int32_t n,
              int32_t echo);
// IXSTR, except that a delimiter right at the scan column gives a blank item (and is consumed).
int32_t IXSTRE(int32_t unit, int32_t eofmsg, std::span<std::string> dest, int32_t width,
               int32_t n, int32_t echo);
// Unquoted items within the current line (quote characters are ordinary); message 4960 when
// the line ends while the separators are passed.
int32_t IXSTRU(int32_t unit, int32_t eofmsg, std::span<std::string> dest, int32_t width,
               int32_t n, int32_t echo);
// n integers from -32768 to 32767 (message 4962 otherwise, or for an item with the mark).
int32_t IXINT(int32_t unit, int32_t eofmsg, std::span<int16_t> dest, int32_t n, int32_t echo);
// n 4-byte reals, with the run's decimal mark (message 4961 for an item that is no number).
int32_t IXREAL(int32_t unit, int32_t eofmsg, std::span<float> dest, int32_t n, int32_t echo);

// IXREAL without passing over separators: a delimiter right at the scan column gives empty.
// 8-byte reals: a data value keeps all the digits of its field.
int32_t IXREAE(int32_t unit, int32_t eofmsg, std::span<double> dest, int32_t n, double empty,
               int32_t echo);
// n 8-byte reals, each the rest of its line after the delimiters and blanks of that line;
// message 4961 when the line holds none.
int32_t IXRLIN(int32_t unit, int32_t eofmsg, std::span<double> dest, int32_t n, int32_t echo);
// The rest of the current line after its delimiters and blanks, as text; the next item starts
// on a new line. 1 at the end of the input, 2 when the line holds nothing more.
int32_t IXRTXT(int32_t unit, int32_t eofmsg, std::string& text, int32_t echo);
// The 8-byte real of a number item with the run's decimal mark (with the comma, a point is
// taken too); false when it is none.
bool IXRVAL(const std::string& item, double& value);

// Message 4959 in an error block of level 2 when flag > 0.
void IXEOF(int32_t flag);
// Message 4960 with the item text from the scan column to position end - 1 of the current line
// (10 characters and "..." when longer), in an error block of level 2.
void IXBAD(int32_t end);

}  // namespace korva
