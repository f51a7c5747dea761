// Results-listing markup: the "* Tag=" lines that give the listing its section tree and its
// information records, heading blocks and error blocks. Owns the tag state TAGCOM; written by
// TAGINI, TAGLEV, TAGNEW, TAGNUM, INFOUT and the block-marker builders. The lines go straight to
// the results unit and are not counted on the page.
#pragma once

#include <array>
#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

// Deepest section level of the tree; the open-section table has one entry per level.
inline constexpr int32_t kMarkupLevels = 5;
// Line widths the writers build in: a section line, and an information or block-marker line.
inline constexpr int32_t kSectionLineWidth = 132;
inline constexpr int32_t kMarkupLineWidth = 120;
// Longest description of an information line; longer texts are cut at a blank.
inline constexpr int32_t kInfoDescriptionWidth = 35;

struct TagcomRecord {
    int32_t next_tag = 1;       // tag the next markup line or section receives; rises from 1
    int32_t current_level = 1;  // section level (1-5) used when a caller passes level 0
    std::array<int32_t, kMarkupLevels> open_section{};  // latest section tag per level; 0 none
};

// Markup tag state; written by TAGINI, TAGLEV, TAGNEW, TAGNUM, INFOUT, EBGLIN, EENLIN, HBGLIN,
// HENLIN (and the writers built on them).
extern TagcomRecord TAGCOM;

// Sets TAGCOM to its initial state (next tag 1, level 1, no open section).
void TAGINI();
// Sets the current level to L; going up (L below the current level) closes sections L..5.
void TAGLEV(int32_t level);
// Allocates a section tag at level L (0: the current level); OUT tag and its parent section.
void TAGNEW(int32_t level, int32_t& tag, int32_t& parent);
// Allocates a tag number for a line that is not a section; OUT tag.
void TAGNUM(int32_t& tag);

// Builds a section line into line (blank-filled); OUT length = content length + 2. No tag used.
void SECLIN(int32_t tag, int32_t level, int32_t parent, TextView name, int32_t orientation,
            int32_t fs, TextRef line, int32_t& length);
// Writes the section line (with its two trailing blanks) to the results unit.
void SECOUT(int32_t tag, int32_t level, int32_t parent, TextView name, int32_t orientation,
            int32_t fs);
// Builds an information line into line (blank-filled); OUT length as for SECLIN. No tag used.
void INFLIN(int32_t tag, int32_t link, TextView description, TextRef line, int32_t& length);
// Writes an information line for text linked to the current step's setup section; a blank
// text writes nothing and uses no tag.
void INFOUT(TextView text);

// Allocate a tag and build an error-block begin/end or heading-block begin/end line into line
// (blank-filled). A level of 1-9 adds the level field.
void EBGLIN(int32_t level, TextRef line);
void EENLIN(TextRef line);
void HBGLIN(int32_t level, TextRef line);
void HENLIN(TextRef line);

// Write the block-marker lines above to the results unit without trailing blanks.
void EBEGIN(int32_t level);
void EEND();
void HBEGIN(int32_t level);
void HEND();

}  // namespace korva
