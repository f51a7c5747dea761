// Logical units 1-99: stream units ("S") on the file manager, read and written line by line,
// and binary, unformatted and formatted units ("B", "U", "F") connected in the platform's
// record I/O facility. Writes: UNITHD. UINIT also routes the facility's own I/O errors to an
// FLM error line and the fatal stop.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korva {

// Units of the state, 1-100; every routine accepts 1-99.
constexpr int kUnitStates = 100;
constexpr int kMaxUnit = 99;

struct UnithdRecord {
    // Per unit 1-100: -1 closed; the file-manager slot (1-13) of a stream unit; 0 for a unit
    // connected in the record I/O facility. Entry 0 is unused.
    std::array<std::int16_t, kUnitStates + 1> ihandle;
    // Per unit: 'S', 'B', 'U' or 'F', the form of its last open; blank before the first.
    std::array<char, kUnitStates + 1> form;
    // Use mode of the latest UOPEN: 0 writing, 1 reading; UCLOSE hands it to the unit table.
    std::int32_t use_mode = 0;
};

extern UnithdRecord UNITHD;

// UINIT: all units closed (ihandle -1, form blank). Called once at start. Writes UNITHD.
void UINIT();
// UOPEN: opens unit (1-99) with mode 'R' or 'W' and form 'S', 'B', 'U' or 'F' on the file the
// unit table gives it. A failed stream open leaves the unit closed (the file manager has
// reported it); a failed connection of the other forms ends the process. Messages 239-242,
// fatal. Writes UNITHD.
void UOPEN(std::int32_t unit, char mode, char form);
// UISOPN: flag OUT := the unit is open. A unit outside 1-99: message 243, fatal.
void UISOPN(std::int32_t unit, bool& flag);
// UCLOSE: closes an open unit, deleting its file when disposition is 'D'. A unit that is not
// open or outside 1-99: message 243, fatal. Writes UNITHD.
void UCLOSE(std::int32_t unit, char disposition);
// UWRITL: writes text up to its first LF (all of it when it has none), then CR LF, on an open
// stream unit. Messages 244 and 245, fatal; a failed write is fatal too (FWRITE).
void UWRITL(std::int32_t unit, std::string_view text);
// UREADL: reads one line of an open stream unit into line OUT, as fgetl; false at end of file.
// Messages 246 and 247, fatal.
bool UREADL(std::int32_t unit, std::span<char> line, std::int32_t maxlen);

}  // namespace korva
