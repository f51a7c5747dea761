// CONFIG's listing: catalogue messages shown in their blocks and sections, the title line, the
// matrix printer CFPMAT, the sorted listing CFPSRT and the plots CFPLOT. Nothing here computes
// beyond what the layouts need.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/files/format_text.h"
#include "engine/programs/scaling/config/config_state.h"

namespace korva::config {

// A heading block of level 2 holding the message.
void heading(int32_t number, std::initializer_list<FormatValue> items = {});
// The message in an error block of level 2; the run fails.
void fail(ConfigRun& run, int32_t number, std::initializer_list<FormatValue> items = {});
// A section of level 3 named by the message's text.
void section(int32_t number);
// The run title on a new page.
void title_line(const ConfigRun& run);

// What CFPMAT prints the rows and columns by.
struct MatrixLabels {
    std::span<const int32_t> columns;  // column numbers
    std::span<const int32_t> rows;     // row numbers
    std::span<const std::string> names;  // row names
};
// Prints the nr x nc matrix a (leading dimension nr) in slices of 12 columns. mode 2: the last
// column holds the sums of squares; flag 0: the lower triangle, -1: all of it followed by the
// column sums of squares colss.
void CFPMAT(int32_t nr, int32_t nc, int32_t mode, int32_t flag, std::span<const double> a,
            const MatrixLabels& labels, std::span<const double> colss);

// The configuration by CFPMAT: with its sums-of-squares column (the input, centred and
// normalised forms) or without (mode 1).
void print_configuration(const Configuration& c, bool with_sums);

// The points sorted on each dimension.
void CFPSRT(const ConfigRun& run);
// Plots of every pair of dimensions; in a section of its own when asked for by PRIN=PLOT.
void CFPLOT(const ConfigRun& run, bool own_section);

}  // namespace korva::config
