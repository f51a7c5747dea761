// Unit and definition-name table UNITAB: binds definition names to units 1-50 and units to file
// names and record lengths, reads the file-definitions file (FILINI), completes relative names
// with the suite's directories, and allocates and frees units. Written by FILINI, DEFUNT, DEFDD,
// ALLUN, UNTPTH and FREUNT; the setup interpreter sets the three assignment flags.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/files/fixed_text.h"

namespace korva {

// Definition names the table holds, and the units it knows (1-50).
inline constexpr int32_t kNameSlots = 70;
inline constexpr int32_t kTableUnits = 50;
// Widths of a definition name and of a file name field. A file name ends in a NUL before its
// 255th character, so the longest name is 254 characters.
inline constexpr int32_t kDdNameWidth = 8;
inline constexpr int32_t kFileNameWidth = 255;
inline constexpr int32_t kFileNameMax = kFileNameWidth - 1;
// Unit the file-definitions file is read on (outside the table).
inline constexpr int32_t kDefinitionsUnit = 51;

using DdName = FixedText<kDdNameWidth>;
using FileName = FixedText<kFileNameWidth>;

struct UnitabRecord {
    std::array<DdName, kNameSlots> ddname;     // definition names; blank = free slot
    std::array<int16_t, kNameSlots> ddunum{};  // unit (1-50) bound to the slot's name; 0 none
    std::array<FileName, kTableUnits> upath;   // file name of units 1-50; blank = undefined
    std::array<int16_t, kTableUnits> ustat{};  // 0 free, 1 or 2 in use (allocated mode 0/1)
    std::array<int16_t, kTableUnits> urecl{};  // record length of units 1-50; 0 not given
    // Per unit 1-50: true when DEFDD gave the unit its file for a symbolic name (DOC, DICTIN,
    // ...); such a unit is never opened by number as a work unit (UNTPTH refuses it).
    std::array<bool, kTableUnits> ubynam{};
    bool matflg = false;  // $FILES assigned FT09 (set by the setup interpreter)
    bool dicflg = false;  // $FILES assigned DICTIN
    bool datflg = false;  // $FILES assigned DATAIN
    FileName matnam;      // completed file name of the definitions file's FT09 line
    FileName datnam;      // FT47 file name as written, when it was completed with a directory
    FileName dicnam;      // FT48 file name as written, when it was completed with a directory
    DdName lastnm;        // the name (FTnn for a unit) of the latest ALLUN or UNTPTH allocation
    // Per name slot: a $FILES line of the current step gave the name, and no lookup of the name
    // (ALLUN, DDUNIT) or of its unit (UNTPTH) has been made since. Set by note_step_name,
    // cleared by those lookups and by take_unused_step_names.
    std::array<bool, kNameSlots> ddunused{};
};

// The unit table; see the file comment for its writers.
extern UnitabRecord UNITAB;

// (Re)initialises the table (reset 0) or restores its FTnn units (reset 1) from the file.
void FILINI(TextView file, int32_t reset);
// Binds name (may be blank) to unit with file and reclen (0 keeps); reset 0 define, 1 redefine.
// OUT ierr 0 done, 1 refused.
void DEFUNT(int32_t unit, TextView name, TextView file, int32_t reclen, int32_t reset,
            int32_t& ierr);
// Binds a symbolic name to a unit chosen for file; reclen IN/OUT (a DICT name given 0 gets 80;
// 0 keeps the length of a unit that holds file already, and leaves a unit given file open).
// OUT ierr 0 done, 1 refused.
void DEFDD(TextView name, TextView file, int32_t& reclen, int32_t reset, int32_t& ierr);
// Looks name up; modes 0 and 1 allocate its unit. OUT unit (0: undefined, mode -1), file,
// reclen. Reading (mode 1) a file that a unit in use is writing (the listing, an output) is
// refused (message 73 in an error block, refuse_step): it would never reach its end.
void ALLUN(TextView name, int32_t& unit, TextRef file, int32_t& reclen, int32_t mode);
// OUT unit bound to name (unchanged when the name is not defined); allocates nothing.
void DDUNIT(TextView name, int32_t& unit);
// OUT file and reclen of unit, allocating it with mode 0 or 1. A unit whose file came through a
// symbolic name is refused (message 71 in an error block, refuse_step): writing it as a work
// unit would replace that name's file. Reading (mode 1) a file that a unit in use is writing
// is refused as ALLUN refuses it.
void UNTPTH(int32_t unit, TextRef file, int32_t& reclen, int32_t mode);
// Marks unit free.
void FREUNT(int32_t unit);
// A $FILES line of the current step has defined name: it is reported by take_unused_step_names
// unless the step looks it up or opens its unit.
void note_step_name(TextView name);
// The names noted since the last call that the step never looked up, in slot order; clears
// every note.
std::vector<DdName> take_unused_step_names();
// Completes a relative file name with the directory its extension calls for. Result false for an
// absolute name; OUT ierr 1 when the completed name would exceed the 254-character limit (file
// is then unchanged), else 0.
bool DFLDIR(TextRef file, int32_t& ierr);
// True for an absolute name: ':' second, or '\' or '/' first.
bool ABSPTH(TextView file);
// file := dir + '\' + file + NUL, blank-padded. False, file unchanged, when the joined name would
// be longer than 254 characters or than file's field.
bool JOINPT(TextRef file, TextView dir);

}  // namespace korva
