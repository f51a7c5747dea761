// The tracker's handles, hit tests and cursors, and its tracking steps fed one by one: moving,
// resizing by each kind of handle, the least size, a rubber band, a release outside the window
// and a lost mouse.
#include <gtest/gtest.h>

#include "platform/ui/core/rect_tracker.h"

namespace {

using namespace korva::ui;

// Checks the tracker through its public calls, mostly on the rectangle {10, 20, 50, 60} with a
// solid line and inside handles of the default size 4. The drag tests feed press, move and release
// or cancel by hand and then look at the return values, the tracking state and the final
// rectangle. Each of these calls passes a null feedback context, so no outline is drawn and only
// geometry and state are tested.
RectTracker tracker_at(Rect r) { return RectTracker(r, RectTracker::kSolidLine | RectTracker::kResizeInside); }

TEST(RectTracker, InsideHandlesSitInTheCornersAndOnTheSides) {
    const RectTracker t = tracker_at({10, 20, 50, 60});
    EXPECT_EQ(t.handle_rect(RectTracker::kHitTopLeft), (Rect{10, 20, 14, 24}));
    EXPECT_EQ(t.handle_rect(RectTracker::kHitBottomRight), (Rect{46, 56, 50, 60}));
    // The free width of 36 is halved: 10 + 18 = 28.
    EXPECT_EQ(t.handle_rect(RectTracker::kHitTop), (Rect{28, 20, 32, 24}));
    EXPECT_EQ(t.handle_rect(RectTracker::kHitLeft), (Rect{10, 38, 14, 42}));
    EXPECT_EQ(t.handle_mask(), 0xFFu);

    RectTracker outside({10, 20, 50, 60}, RectTracker::kResizeOutside);
    EXPECT_EQ(outside.handle_rect(RectTracker::kHitTopLeft), (Rect{6, 16, 10, 20}));
    // Outside handles widen each edge by their size, 4.
    EXPECT_EQ(outside.true_rect(), (Rect{6, 16, 54, 64}));
    // A narrow rectangle keeps only its corner handles across.
    EXPECT_EQ(tracker_at({0, 0, 8, 40}).handle_mask(), 0x0Fu | (1u << 5) | (1u << 7));
}

TEST(RectTracker, HitTestsAndCursorsOfEveryPart) {
    const RectTracker t = tracker_at({10, 20, 50, 60});
    struct Case {
        Point at;
        int hit;
        TrackerCursor cursor;
    };
    // The rows stay clear of shared edges except the last: x 52 is past the one-pixel slack, which
    // ends at 50, so it hits nothing though it is close to the right edge.
    const Case cases[] = {
        {{11, 21}, RectTracker::kHitTopLeft, TrackerCursor::kSizeNwSe},
        {{48, 21}, RectTracker::kHitTopRight, TrackerCursor::kSizeNeSw},
        {{49, 59}, RectTracker::kHitBottomRight, TrackerCursor::kSizeNwSe},
        {{10, 58}, RectTracker::kHitBottomLeft, TrackerCursor::kSizeNeSw},
        {{30, 22}, RectTracker::kHitTop, TrackerCursor::kSizeNorthSouth},
        {{30, 58}, RectTracker::kHitBottom, TrackerCursor::kSizeNorthSouth},
        {{12, 40}, RectTracker::kHitLeft, TrackerCursor::kSizeWestEast},
        {{48, 40}, RectTracker::kHitRight, TrackerCursor::kSizeWestEast},
        {{30, 40}, RectTracker::kHitMiddle, TrackerCursor::kSizeAll},
        {{5, 5}, RectTracker::kHitNothing, TrackerCursor::kNone},
        {{52, 40}, RectTracker::kHitNothing, TrackerCursor::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.hit_test(c.at), c.hit) << c.at.x << "," << c.at.y;
        EXPECT_EQ(t.cursor_at(c.at), c.cursor) << c.at.x << "," << c.at.y;
    }
    // Without resize handles the whole rectangle moves.
    const RectTracker plain({10, 20, 50, 60}, RectTracker::kSolidLine);
    // The same point hits the top-left handle above; without a resize style the handles are not
    // tested at all.
    EXPECT_EQ(plain.hit_test({11, 21}), RectTracker::kHitMiddle);
    // The hatched border moves the rectangle with the move cursor.
    const RectTracker hatched({10, 20, 50, 60}, RectTracker::kHatchedBorder | RectTracker::kResizeOutside);
    // The point is above the top edge at 20 but inside the outer rectangle, which starts at 16,
    // and it lies between the top-left handle (x 6 to 9) and the top one (x 28 to 31).
    EXPECT_EQ(hatched.cursor_at({20, 18}), TrackerCursor::kMove);
}

TEST(RectTracker, EachHandleMovesItsEdgesAndTheMiddleMovesAll) {
    struct Case {
        Point press;
        Point release;
        Rect result;
    };
    // The result follows the distance dragged, not the release point. Pressing at {11, 21} and
    // releasing at {1, 11} shifts the corner by -10 each way, from {10, 20} to {0, 10}.
    const Case cases[] = {
        {{11, 21}, {1, 11}, {0, 10, 50, 60}},     // top-left
        {{49, 59}, {59, 69}, {10, 20, 60, 70}},   // bottom-right
        {{30, 22}, {0, 2}, {10, 0, 50, 60}},      // top: only the top edge
        {{48, 40}, {58, 0}, {10, 20, 60, 60}},    // right: only the right edge
        {{30, 40}, {35, 30}, {15, 10, 55, 50}},   // middle
    };
    for (const Case& c : cases) {
        RectTracker t = tracker_at({10, 20, 50, 60});
        ASSERT_TRUE(t.press(c.press, nullptr));
        EXPECT_TRUE(t.tracking());
        // A step one pixel short of the end shows that steps do not add up: the release alone
        // decides the result.
        t.move({c.release.x - 1, c.release.y - 1}, nullptr);
        EXPECT_TRUE(t.release(c.release, nullptr));
        EXPECT_FALSE(t.tracking());
        EXPECT_EQ(t.rect, c.result);
    }
}

TEST(RectTracker, AnEdgeStopsAtTheLeastSizeUnlessInversionIsAllowed) {
    RectTracker t = tracker_at({10, 20, 50, 60});
    t.min_size = {8, 8};
    ASSERT_TRUE(t.press({49, 59}, nullptr));
    EXPECT_TRUE(t.release({0, 0}, nullptr));
    // The drag of {-49, -59} would put right and bottom at 1; the least size holds them at 10 + 8
    // and 20 + 8.
    EXPECT_EQ(t.rect, (Rect{10, 20, 18, 28}));

    RectTracker inverting = tracker_at({10, 20, 50, 60});
    ASSERT_TRUE(inverting.press({49, 59}, nullptr, true));
    inverting.release({0, 0}, nullptr);
    // With inversion allowed the edges cross, and release leaves the rectangle inverted instead of
    // normalizing it.
    EXPECT_EQ(inverting.rect, (Rect{10, 20, 1, 1}));
}

TEST(RectTracker, PressOffTheRectangleStartsNothingAndAnUnmovedReleaseIsNoChange) {
    RectTracker t = tracker_at({10, 20, 50, 60});
    EXPECT_FALSE(t.press({100, 100}, nullptr));
    EXPECT_FALSE(t.tracking());
    // A release without a press reports no change.
    EXPECT_FALSE(t.release({100, 100}, nullptr));
    ASSERT_TRUE(t.press({30, 40}, nullptr));
    EXPECT_FALSE(t.release({30, 40}, nullptr));
    EXPECT_EQ(t.rect, (Rect{10, 20, 50, 60}));
}

TEST(RectTracker, RubberBandFromAPointInEitherDirection) {
    RectTracker t;
    t.press_rubber_band({40, 40}, nullptr);
    t.move({30, 35}, nullptr);
    EXPECT_TRUE(t.release({20, 25}, nullptr));
    // The band itself is {40, 40, 20, 25}, since its first corner stays at the press point;
    // normalizing swaps the edges for the comparison.
    EXPECT_EQ(normalized(t.rect), (Rect{20, 25, 40, 40}));

    // A click without a drag draws no band.
    t.press_rubber_band({5, 5}, nullptr);
    // Start and end coincide, so the band has no width or height.
    EXPECT_FALSE(t.release({5, 5}, nullptr));
    EXPECT_FALSE(t.tracking());
}

TEST(RectTracker, ReleaseOutsideTheWindowEndsInsideItsBounds) {
    RectTracker t;
    t.set_bounds(Rect{0, 0, 200, 100});
    t.press_rubber_band({150, 50}, nullptr);
    t.move({400, 70}, nullptr);
    EXPECT_TRUE(t.release({-300, 5000}, nullptr));
    EXPECT_FALSE(t.tracking());
    // The release is clamped to {0, 99}: x rises to the left bound, and y stops at 99 because the
    // bottom bound of 100 is exclusive.
    EXPECT_EQ(normalized(t.rect), (Rect{0, 50, 150, 99}));
    // Nothing more happens after the end.
    t.move({10, 10}, nullptr);
    EXPECT_EQ(normalized(t.rect), (Rect{0, 50, 150, 99}));
}

TEST(RectTracker, CancelPutsTheRectangleBack) {
    RectTracker t = tracker_at({10, 20, 50, 60});
    ASSERT_TRUE(t.press({30, 40}, nullptr));
    t.move({90, 90}, nullptr);
    // The move changes rect at once, so the cancel below has something to undo.
    EXPECT_NE(t.rect, (Rect{10, 20, 50, 60}));
    t.cancel(nullptr);
    EXPECT_FALSE(t.tracking());
    EXPECT_EQ(t.rect, (Rect{10, 20, 50, 60}));
}

}  // namespace
