// The whole state of one DADIVU run (settings, input matrices, the selected data values
// and the configuration), made afresh by each run, and the phases that work on it. The
// capacities are the program's: they decide which runs are refused.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/scaling/dadivu/dadivu_stats.h"

namespace korva::dadivu {

inline constexpr int32_t kMaxPoints = 60;
inline constexpr int32_t kMaxDimensions = 10;
inline constexpr int32_t kMaxValues = 1800;
inline constexpr int32_t kNameWidth = 24;

// Units.
inline constexpr int32_t kSetupUnit = 1;
inline constexpr int32_t kConfigurationOutputUnit = 2;
inline constexpr int32_t kWeightFileUnit = 3;
inline constexpr int32_t kStartFileUnit = 5;
inline constexpr int32_t kDataFileUnit = 8;
inline constexpr int32_t kMatrixUnit = 9;

// Input forms.
inline constexpr int32_t kSquareForm = 1;
inline constexpr int32_t kLowerForm = 2;
inline constexpr int32_t kLowerBeforeReading = 3;

// TIES and STRE codes.
inline constexpr int32_t kPrimaryTies = 1;
inline constexpr int32_t kSecondaryTies = 2;
inline constexpr int32_t kStressSquaredDistances = 1;
inline constexpr int32_t kStressDeviations = 2;

struct Settings {
    FixedText<80> title;
    int32_t input_form = kLowerForm;
    bool diagonal = false;
    bool weights = false;
    bool start = false;
    int32_t data_unit = kMatrixUnit;
    int32_t weight_unit = kMatrixUnit;
    int32_t start_unit = kMatrixUnit;
    int32_t dmax = 2, dmin = 2, ddif = 1;
    float r = 2.0f;
    float strm = 0.01f, sfgr = 0.0f, srat = 0.999f, cosa = 0.66f, acsa = 0.66f;
    float cutoff = 0.0f;
    int32_t iterations = 50;
    int32_t ties = kPrimaryTies;
    int32_t stress_form = kStressSquaredDistances;
    float sign = -1.0f;  // +1 dissimilarities, -1 similarities
    bool write_configuration = false;
    bool print_matrices = false;
    bool print_sorted = false;
    bool short_tables = false;
    std::vector<int16_t> variables;  // VARS in matrix order, each number once
};

// A variable of the data matrix: its number and 24-character name.
struct MatrixLabel {
    int16_t number = 0;
    std::string name;
};

struct ScalingRun {
    Settings s;
    // Input matrices in their stored layout (rows of the lower triangle, or of the square).
    std::vector<float> data;     // MDDAT
    std::vector<float> weights;  // MDWGT, 1.0 where no weight matrix is read
    int32_t matrix_order = 0;    // number of matrix variables
    std::vector<int16_t> matrix_variables;  // MDMVAR
    std::vector<int16_t> points;            // MDPNT
    std::vector<MatrixLabel> labels;        // the data matrix's variables
    bool start_unit_opened = false;
    float configuration_given = 0.0f;
    SelectedData selected;
    Configuration conf;  // MDCONF
    float stress = 1.0f;
};

// Unit helpers: a unit opened for formatted reading when its file exists (false when it does
// not), and a unit closed keeping its file when it is open.
bool open_for_reading(int32_t unit);
void close_kept(int32_t unit);

// A layout of the program's own written with values, record by record.
void print_layout(std::string_view format, std::span<const FormatValue> values);
void print_layout(std::string_view format, std::initializer_list<FormatValue> values);
// A new section of the level named by message number, with extra after a blank when given.
void open_section(int32_t level, int32_t number, std::string_view extra = {});

// The phases; each gives 0 on success and 1 after its messages.
int32_t MDPARM(ScalingRun& run);
int32_t read_matrices(ScalingRun& run);
int32_t MDSELV(ScalingRun& run);
int32_t MDITER(ScalingRun& run);

// Results of a number of dimensions, the sorted points, the fit table and the input matrices.
int32_t print_results(ScalingRun& run, int32_t ndim);
void MDPSRT(const ScalingRun& run, int32_t ndim);
void MDPFIT(const ScalingRun& run);
void MDPMAT(ScalingRun& run, int32_t kind);

}  // namespace korva::dadivu
