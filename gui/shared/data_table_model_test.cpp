// Predicting-model rows: sizes, design rows, the prediction, the inverse of each term kind
// against its forward transform, and the room after series-owned columns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gui/shared/data_table.h"
#include "gui/shared/series.h"

namespace korva::gui {
namespace {

// The parameters left at their defaults mark an explanatory term; a dependent one passes dependent
// = 1 and the number of target values ahead.
std::unique_ptr<ModelTerm> Term(int var, int kind, int transform, int lag, int window, int firstLag, int lastLag,
                                int dependent = 0, int targets = 0) {
    auto t = std::make_unique<ModelTerm>();
    t->var = var;
    t->kind = kind;
    t->transform = transform;
    t->lag = lag;
    t->window = window;
    t->firstLag = firstLag;
    t->lastLag = lastLag;
    t->isDependent = dependent;
    t->targetCount = targets;
    return t;
}

// Two series as the columns of a table: x = 10, 20, ... and y = 100, 101, ...
struct SeriesTable {
    // The table gets pointers to x and y, not copies, so a test can change a series value after
    // construction and the table sees it. The case count is taken from the columns, so they have
    // to be set first.
    explicit SeriesTable(int n) : x(0, n), y(0, n) {
        for (int i = 0; i < n; ++i) {
            x.values[static_cast<size_t>(i)] = static_cast<float>(10 * (i + 1));
            y.values[static_cast<size_t>(i)] = static_cast<float>(100 + i);
        }
        table.nvars = 2;
        std::vector<TableColumn> cols(2);
        cols[0].series = &x;
        cols[1].series = &y;
        table.SetColumns(std::move(cols));
        table.UpdateCaseCount();
        table.InitRowBuffer();
    }
    // x is the dependent variable with two targets, and y explains it at lags 1 and 2 with window
    // 1.
    void SetModel(int maxCases) {
        auto model = std::make_unique<CModelSpec>();
        model->terms.push_back(Term(0, 0, 0, 0, 0, 0, 1, 1, 2));
        model->terms.push_back(Term(1, 0, 0, 0, 1, 1, 2));
        model->maxCases = maxCases;
        table.SetModel(std::move(model));
    }
    // The series are declared before the table, so they are destroyed after it and its column
    // pointers stay valid to the end.
    CSeries x, y;
    CDataTable table;
};

TEST(ModelRows, SizesFollowTheLargestSpanAndTheTargets) {
    SeriesTable s(6);
    s.SetModel(6);
    // The last lag 2 and window 1 of y give 3; the two targets bring rowsNeeded to 5.
    EXPECT_EQ(s.table.modelRows, 3);
    EXPECT_EQ(s.table.GetMaxLag(), 2);
    EXPECT_EQ(s.table.rowsNeeded, 5);
    EXPECT_EQ(s.table.explanatoryCount, 2);
    EXPECT_EQ(s.table.dependentVar, 0);
}

TEST(ModelRows, DesignRowsHoldTheLagsOldestFirstAndThenTheTargets) {
    SeriesTable s(6);
    s.SetModel(6);
    const float* row = s.table.FirstDesignRow();
    ASSERT_NE(row, nullptr);
    // The first target falls on case 3: y at lags 2 and 1 is 101 and 102, and x at cases 3 and 4
    // is 40 and 50.
    EXPECT_EQ(std::vector<float>(row, row + 4), (std::vector<float>{101, 102, 40, 50}));
    row = s.table.NextDesignRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::vector<float>(row, row + 4), (std::vector<float>{102, 103, 50, 60}));
    // Six cases with five needed per row leave two starting places, so the third request ends the
    // walk.
    EXPECT_EQ(s.table.NextDesignRow(), nullptr);
    int count = 0;
    const std::vector<float> all = s.table.AllDesignRows(count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(all.size(), 8u);

    ModelFit fit;
    fit.coefficients = {0.5f, 0.25f, 1.0f};
    fit.positions = {0, 1};
    // At case 5 the lag values are y of cases 4 and 5, oldest first. The last coefficient is the
    // constant, giving 52 + 26.25 + 1 = 79.25.
    const float* predicted = s.table.Predict(5, fit);
    ASSERT_NE(predicted, nullptr);
    EXPECT_FLOAT_EQ(predicted[0], 0.5f * 104 + 0.25f * 105 + 1);
}

TEST(ModelRows, TooFewCasesOrAFailingTransformGiveNoRow) {
    SeriesTable few(4);
    few.SetModel(4);
    // Four cases are one fewer than the five this model needs.
    EXPECT_EQ(few.table.FirstDesignRow(), nullptr);
    SeriesTable zero(6);
    zero.x.values[0] = 0;
    auto model = std::make_unique<CModelSpec>();
    model->terms.push_back(Term(0, 0, 1, 0, 0, 0, 1, 1, 1));
    model->maxCases = 6;
    zero.table.SetModel(std::move(model));
    EXPECT_EQ(zero.table.FirstDesignRow(), nullptr);
}

TEST(ModelRows, EveryKindIsUndoneByItsInverse) {
    SeriesTable s(8);
    struct Case {
        int kind, transform, lag, window;
    };
    const Case cases[] = {{0, 0, 1, 0}, {0, 1, 1, 0}, {0, 4, 1, 0}, {1, 0, 1, 0}, {1, 1, 2, 0}, {3, 4, 1, 0},
                          {6, 0, 1, 1}, {7, 0, 2, 1}, {8, 1, 1, 1}, {2, 0, 1, 0}};
    for (const Case& c : cases) {
        ModelTerm term = *Term(0, c.kind, c.transform, c.lag, c.window, 0, 0);
        term.lag2 = c.lag;  // a second difference at one lag
        // The work is done on a copy, because the inverse also needs the untouched series to
        // compare with and to look back on.
        std::vector<float> work(s.x.values.begin(), s.x.values.end());
        // The value transform runs first and the term's own step second; the inverse has to undo
        // both.
        ASSERT_EQ(CDataTable::TransformValues(8, c.transform, work.data()), 1);
        s.table.ApplyTermTransform(8, term, work.data());
        // The last case has enough earlier cases for the longest lag in the list, which is 2.
        const int at = 7;
        EXPECT_NEAR(s.table.InvertTermTransform(work[at], term, 0, at), s.x.values[at], 1e-3)
            << "kind " << c.kind << " transform " << c.transform;
    }
}

TEST(ModelRows, ForecastRoomFollowsTheSeries) {
    SeriesTable s(4);
    s.SetModel(4);
    EXPECT_EQ(s.table.SetForecastMode(1, 3), 0);
    // Room for three forecasts is added to the four stored values, while length still counts only
    // the filled ones.
    EXPECT_EQ(s.x.values.size(), 7u);
    EXPECT_EQ(s.x.length, 4);
    EXPECT_EQ(s.table.targetCount, 3);
    ASSERT_EQ(s.table.AppendValue(0, 55), 1);
    EXPECT_EQ(s.x.values[4], 55.0f);
    EXPECT_EQ(s.x.length, 5);
    // x now has five values and y four; the longer column sets the case count.
    EXPECT_EQ(s.table.GetCaseCount(), 5);
    EXPECT_EQ(s.table.GetValue(4, 0), 55.0);
    const float both[] = {1, 2};
    // One value goes to each column and the result is the number of columns written. x then has
    // one free place left.
    EXPECT_EQ(s.table.AppendCase(both), 2);
    EXPECT_EQ(s.table.AppendValue(0, 9), 1);
    EXPECT_EQ(s.table.AppendValue(0, 9), 0);  // no free place left: nothing changes
    EXPECT_EQ(s.x.length, 7);
    // Column 5 does not exist, and a negative size is refused in the next call.
    EXPECT_EQ(s.table.ReallocColumn(5, 1, 1), 0);
    EXPECT_EQ(s.table.ReallocColumn(0, 1, -1), 0);
}

}  // namespace
}  // namespace korva::gui
