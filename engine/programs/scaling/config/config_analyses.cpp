// CFANAL: the configuration's coordinates read and printed, then in a fixed order and each only
// when asked: centring, normalisation, principal axes, scalar products, distances, the
// transformation statements, varimax, the sorted listing, the plots and the files.
#include <cmath>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/config/config_print.h"
#include "engine/programs/scaling/config/config_run.h"
#include "engine/programs/scaling/config/config_stats.h"

namespace korva::config {

namespace {

// Centring and normalisation leave a configuration alone within this much.
constexpr double kCloseEnough = 0.01;

void print_step(const ConfigRun& run, int32_t name, int32_t title, bool with_sums) {
    section(name);
    title_line(run);
    heading(title);
    print_configuration(run.c, with_sums);
}

// Scalar products and distances share the matrix run.pm, so this prints whichever was computed
// last. Rows and columns are both points, hence the same numbers label both sides.
void print_points(const ConfigRun& run, int32_t name, int32_t title) {
    const Configuration& c = run.c;
    section(name);
    title_line(run);
    heading(title);
    const std::span<const int32_t> numbers(c.numbers.data(), size_t(c.n));
    const MatrixLabels labels{numbers, numbers,
                              std::span<const std::string>(c.names.data(), size_t(c.n))};
    CFPMAT(c.n, c.n, 1, 0, std::span<const double>(run.pm.a.data(), size_t(c.n) * size_t(c.n)),
           labels, {});
}

void principal(ConfigRun& run) {
    section(msg::kCfgPrincipalSection);
    title_line(run);
    heading(msg::kCfgPrincipalHeading);
    // When all points lie at the origin, a message is shown and the unchanged flow still prints
    // the configuration. Without an eigen solution the function returns before printing, and
    // CFANAL then stops on run.error.
    switch (principal_axes(run.c)) {
        case AxesResult::Turned:
            break;
        case AxesResult::AllAtOrigin:
            program::show_in_block(1, program::Printing::Layout, msg::kCfgAllAtOrigin);
            break;
        case AxesResult::NoSolution:
            fail(run, msg::kCfgNoEigenSolution);
            return;
    }
    print_configuration(run.c, false);
}

void varimax(ConfigRun& run) {
    Configuration& c = run.c;
    // CFVARX gets a writable span over the first n * m coordinates, so the work is done on run.c
    // itself and not on a copy.
    const Varimax v = CFVARX(c.n, c.m, std::span<double>(c.cfx.data(), size_t(c.n) * size_t(c.m)));
    title_line(run);
    heading(msg::kCfgVarimaxHeading);
    for (size_t k = 0; k < v.criteria.size(); ++k)
        program::print_layout("('0',I4,12F10.3)",
                              std::initializer_list<FormatValue>{int32_t(k + 1), v.criteria[k]});
    // The sums held with the configuration are taken again because the coordinates may have
    // changed since the last call.
    column_sums(c);
    print_step(run, msg::kCfgVarimaxSection, msg::kCfgVarimaxResultHeading, false);
}

}  // namespace

void CFANAL(ConfigRun& run) {
    if (!read_coordinates(run)) return;
    Configuration& c = run.c;
    const Parameters& p = run.p;
    const double abs_sum = column_sums(c);
    print_step(run, msg::kCfgInputSection, msg::kCfgInputHeading, true);

    if (p.cent) {
        // The sum taken before any step decides: 0.01 or less counts as centred, so 0.004 only
        // gives the message and 0.5 is centred and printed again.
        if (abs_sum > kCloseEnough) {
            centre(c);
            print_step(run, msg::kCfgCentredSection, msg::kCfgCentredHeading, true);
        } else {
            program::show(program::Printing::Layout, msg::kCfgCentredAlready);
        }
    }
    if (p.norm) {
        // The total sum of squares, held after the m column entries, is compared with the number
        // of points. With 10 points, 10.005 is left alone and 10.5 is normalised.
        if (std::fabs(c.ss(c.m + 1) - c.n) <= kCloseEnough) {
            program::show(program::Printing::Layout, msg::kCfgNormalisedAlready);
        } else if (normalise(c)) {
            print_step(run, msg::kCfgNormalisedSection, msg::kCfgNormalisedHeading, true);
        } else {
            program::show_in_block(1, program::Printing::Layout, msg::kCfgAllAtOrigin);
        }
    }
    if (p.prin) {
        principal(run);
        if (run.error) return;
    }
    if (p.scal) {
        // These must be printed before the distances step, which reuses run.pm.
        scalar_products(c, run.pm);
        print_points(run, msg::kCfgScalarSection, msg::kCfgScalarHeading);
    }
    // Distances wanted only for the file are computed too, without a listing. They describe the
    // configuration as it stands here, before the transformations and varimax, and write_files
    // takes them from run.pm.
    if (p.dist || p.write_distances) {
        distances(c, run.pm);
        if (p.dist) print_points(run, msg::kCfgDistanceSection, msg::kCfgDistanceHeading);
    }
    // A false result ends the analysis here, so no later listing, plot or file is produced.
    if (p.transformations && !transformations(run)) return;
    if (p.vari) varimax(run);
    if (p.sort) CFPSRT(run);
    if (p.plot) CFPLOT(run, true);
    // Called without a test because write_files returns at once when neither file is asked for.
    // The configuration file gets the coordinates as the steps above left them.
    write_files(run);
}

}  // namespace korva::config
