// What the meter, the result panel and the title and hint lines put on the
// screen: text, position, scale and colour of every line.
#include <cmath>

#include "taxi/job_panels.h"
#include "tests/taxi/job_fixture.h"

namespace {

// One entry for each drawn text, in draw order. Scale is not part of it, because expectLines takes
// a single scale for the whole frame.
struct Expected {
    const char* text;
    float x;
    float y;
    const char* colour;  // "" when the line sets no colour of its own
};

class Panels : public JobTest {
public:
    void SetUp() override {
        JobTest::SetUp();
        beginFrame(world, kSimFrameMs);  // an empty frame to draw into
    }

    // Turns the drawn RGB into a name that can be compared with Expected::colour. Alpha plays no
    // part here, since expectLines checks it separately. A colour outside the four known ones
    // comes back as "other", so it fails against every name the tests expect, and a line that sets
    // no colour stays distinct from one that sets an unknown colour.
    static const char* colourName(const DrawnText& t) {
        if (!t.colourSet) return "";
        const SimColour c = t.colour;
        if (c.r == 204 && c.g == 229 && c.b == 255) return "blue";
        if (c.r == 255 && c.g == 102 && c.b == 102) return "red";
        if (c.r == 255 && c.g == 235 && c.b == 59) return "yellow";
        if (c.r == 160 && c.g == 160 && c.b == 160) return "grey";
        return "other";
    }

    // Compares the whole frame, not a subset: a text too many, one missing or two swapped all
    // fail. The count is asserted first because the loop indexes both lists by the same i. That
    // assertion leaves only this helper, so the calling test carries on after it.
    void expectLines(const std::vector<Expected>& expected, float scale) {
        ASSERT_EQ(world.drawnTexts.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const DrawnText& t = world.drawnTexts[i];
            const Expected& e = expected[i];
            EXPECT_EQ(t.text, e.text) << "line " << i;
            EXPECT_NEAR(t.x, e.x, 1e-5) << e.text;
            EXPECT_NEAR(t.y, e.y, 1e-5) << e.text;
            // Both sides are C strings, so the contents have to be compared; EXPECT_EQ would
            // compare the pointers.
            EXPECT_STREQ(colourName(t), e.colour) << e.text;
            EXPECT_FLOAT_EQ(t.scaleX, scale) << e.text;
            EXPECT_FLOAT_EQ(t.scaleY, scale) << e.text;
            EXPECT_EQ(t.colour.a, 255) << e.text;
        }
    }

    // A trip with round figures for the panels: two passengers, exactly one mile (1609.344 m) and
    // 90 s of slow traffic, which the meter shows as 1.00mi and 1:30. Both surcharge flags are set
    // by hand, so the amounts do not depend on what the constructor leaves in them.
    static Trip weekdayTrip() {
        Trip trip(2, mission.settings);
        trip.weekday = true;
        trip.night = false;
        trip.distanceMetres = 1609.344;
        trip.slowTrafficMs = 90000;
        // The fare is worked out from the fields above, so they have to be filled in first. The
        // tip stays outside the total: the meter shows $11.60 and the 3 beside it as +$3.
        trip.updateFare(mission.settings);
        trip.review.tip = 3;
        return trip;
    }
};

// updateFare has not run on this trip, so there are no amounts to show and the meter shrinks to
// the count, on the row that "passengers:" takes in the full meter.
TEST_F(Panels, MeterBeforeAnyFareIsOnePassengerCountLine) {
    mission.trip = Trip(3, mission.settings);
    showMeter();
    expectLines({{"3 passengers", 0.008f, 0.077f, "blue"}}, 0.3f);
}

// The amounts add up to the fare: 5.00 + 4.00 + 0.60 + 2.00 = 11.60. Rows are 0.025 apart.
TEST_F(Panels, FullMeterWithWeekdaySurchargeAndTip) {
    mission.trip = weekdayTrip();
    mission.destinationName.assign("Harbour Row");
    showMeter();
    const float L = 0.008f, V = 0.118f, R = 0.178f;
    // The list follows draw order, not left to right: in the distance and slow traffic rows the
    // amount in the right column is drawn before the value in the middle one.
    expectLines({{"Harbour Row", L, 0.052f, "blue"},
                 {"passengers:", L, 0.077f, ""},
                 {"2", V, 0.077f, "blue"},
                 {"$5.00", R, 0.077f, ""},
                 {"distance:", L, 0.102f, ""},
                 {"$4.00", R, 0.102f, ""},
                 {"1.00mi", V, 0.102f, "blue"},
                 {"slow traffic:", L, 0.127f, ""},
                 {"$0.60", R, 0.127f, ""},
                 {"1:30", V, 0.127f, "blue"},
                 {"+ Weekday", L, 0.152f, ""},
                 {"$2.00", R, 0.152f, ""},
                 {"fare:", L, 0.177f, ""},
                 {"$11.60", V, 0.177f, "red"},
                 {"+$3", R, 0.177f, "yellow"}},
                0.3f);
}

// With no distance and no slow traffic, those two rows keep label and value but draw no amount,
// and without a tip the last row ends at the fare: 2.50 + 0.50 = 3.00. An unset destination name
// still draws an empty text, which counts as a line.
TEST_F(Panels, MeterLeavesOutZeroAmountsButKeepsTheirRows) {
    Trip trip(1, mission.settings);
    trip.night = true;
    trip.updateFare(mission.settings);
    mission.trip = trip;
    showMeter();
    const float L = 0.008f, V = 0.118f, R = 0.178f;
    expectLines({{"", L, 0.052f, "blue"},
                 {"passengers:", L, 0.077f, ""},
                 {"1", V, 0.077f, "blue"},
                 {"$2.50", R, 0.077f, ""},
                 {"distance:", L, 0.102f, ""},
                 {"0.00mi", V, 0.102f, "blue"},
                 {"slow traffic:", L, 0.127f, ""},
                 {"0:00", V, 0.127f, "blue"},
                 {"+ Night", L, 0.152f, ""},
                 {"$0.50", R, 0.152f, ""},
                 {"fare:", L, 0.177f, ""},
                 {"$3.00", V, 0.177f, "red"}},
                0.3f);
}

TEST_F(Panels, SlowTrafficClock) {
    struct Case {
        std::uint32_t ms;
        const char* shown;
    };
    // Part seconds are cut off, not rounded, so 119999 ms reads 1:59. Minutes run on past the
    // hour, so 3,600,000 ms reads 60:00.
    for (const Case c : {Case{0, "0:00"}, Case{61000, "1:01"}, Case{119999, "1:59"}, Case{3'600'000, "60:00"}}) {
        // Each case needs its own frame; otherwise the search below would find the slow traffic
        // row of the first case again.
        beginFrame(world, kSimFrameMs);
        Trip trip(1, mission.settings);
        trip.weekday = false;
        trip.night = false;
        trip.slowTrafficMs = c.ms;
        trip.updateFare(mission.settings);
        mission.trip = trip;
        showMeter();
        // Even with no charge the clock is the eighth text: destination, three for passengers, two
        // for distance, then the label and the clock.
        ASSERT_GE(world.drawnTexts.size(), 8u);
        const auto slowRow = std::find_if(world.drawnTexts.begin(), world.drawnTexts.end(),
                                          [](const DrawnText& t) { return t.text == "slow traffic:"; });
        ASSERT_NE(slowRow, world.drawnTexts.end());
        // A charged row draws its amount between the label and the clock, so the clock is two
        // texts after the label instead of one.
        const bool charged = c.ms > 0;
        EXPECT_EQ((slowRow + (charged ? 2 : 1))->text, c.shown) << c.ms;
    }
}

TEST_F(Panels, TitleHintAndQuitHint) {
    showTitle();
    showHint("Looking for passengers");
    ASSERT_EQ(world.drawnRects.size(), 1u);
    const DrawnRect& box = world.drawnRects[0];
    // Rectangles are placed by their centre: 0.123 - 0.24 / 2 puts the left edge at 0.003, and
    // 0.102 - 0.2 / 2 puts the top at 0.002, level with the title.
    EXPECT_NEAR(box.centreX, 0.123f, 1e-6);
    EXPECT_NEAR(box.centreY, 0.102f, 1e-6);
    EXPECT_FLOAT_EQ(box.width, 0.24f);
    EXPECT_FLOAT_EQ(box.height, 0.2f);
    EXPECT_EQ(box.colour.r + box.colour.g + box.colour.b, 0);
    EXPECT_EQ(box.colour.a, 182);
    expectLines({{"Revi Voruvoz", 0.008f, 0.002f, ""}, {"Looking for passengers", 0.008f, 0.028f, "yellow"}}, 0.3f);

    // The quit hint is drawn at a smaller scale, and expectLines accepts one scale for a whole
    // frame, so it gets a frame to itself.
    beginFrame(world, kSimFrameMs);
    showQuitHint();
    expectLines({{"[backspace] to quit", 0.008f, 0.102f, "grey"}}, 0.25f);
}

// The title otherwise stands at (0.008, 0.002), so this origin shifts the job panel by 0.292 and
// 0.398. The box centre goes from (0.123, 0.102) to (0.415, 0.5) and the fare row from 0.177 to
// 0.575. The result and review titles keep their own fixed places.
TEST_F(Panels, MovingTheOriginMovesTheJobPanelButNotTheResultPanel) {
    mission.settings.hudOriginX = 0.3f;
    mission.settings.hudOriginY = 0.4f;
    mission.trip = weekdayTrip();
    showResultScreen();
    const DrawnText& title = world.drawnTexts.front();
    EXPECT_EQ(title.text, "Revi Voruvoz");
    EXPECT_FLOAT_EQ(title.x, 0.3f);
    EXPECT_FLOAT_EQ(title.y, 0.4f);
    EXPECT_NEAR(world.drawnRects[0].centreX, 0.415f, 1e-6);
    EXPECT_NEAR(world.drawnRects[0].centreY, 0.5f, 1e-6);
    EXPECT_NEAR(line("fare:")->y, 0.575f, 1e-5);
    EXPECT_NEAR(line("fare:")->x, 0.3f, 1e-6);
    EXPECT_NEAR(line("Fare completed!")->x, 0.76f, 1e-6);
    EXPECT_NEAR(line("Review")->y, 0.21f, 1e-6);
}

TEST_F(Panels, ResultPanelAfterTheFirstPaidFareWithATip) {
    mission.trip = weekdayTrip();
    // The fields are fares, revenue, miles, passengers and tips, an order that differs from the
    // lines on the panel. The day's tips of 5 differ from the trip's tip of 3, so the "$5" line
    // can only come from the day totals.
    mission.dayTotals = {1, 15.0f, 1.0, 2, 5};
    showResult();
    ASSERT_GE(world.drawnRects.size(), 2u);
    EXPECT_NEAR(world.drawnRects[0].centreX, 0.87f, 1e-6);
    EXPECT_NEAR(world.drawnRects[0].centreY, 0.89f, 1e-6);
    EXPECT_EQ(world.drawnRects[0].colour.a, 182);
    EXPECT_EQ(world.drawnRects[1].colour.a, 200);  // the review box
    EXPECT_NEAR(world.drawnRects[1].centreX, 0.103f, 1e-6);
    EXPECT_NEAR(world.drawnRects[1].centreY, 0.325f, 1e-6);
    const std::vector<Expected> panel = {{"Fare completed!", 0.76f, 0.81f, "yellow"},
                                         {"today:", 0.76f, 0.84f, ""},
                                         {"1", 0.91f, 0.84f, ""},
                                         {"passengers:", 0.76f, 0.87f, ""},
                                         {"2", 0.91f, 0.87f, ""},
                                         {"revenue:", 0.76f, 0.90f, ""},
                                         {"$15.00", 0.91f, 0.90f, ""},
                                         {"distance:", 0.76f, 0.93f, ""},
                                         {"1.00mi", 0.91f, 0.93f, ""},
                                         {"tips:", 0.76f, 0.96f, ""},
                                         {"$5", 0.91f, 0.96f, ""}};
    // showResult draws the review after the panel, and its 21 texts use another scale. Checking
    // the size first makes sure that the resize only cuts those off and never pads the list with
    // blank texts.
    ASSERT_GE(world.drawnTexts.size(), panel.size() + 21);
    world.drawnTexts.resize(panel.size());
    expectLines(panel, 0.3f);
}

TEST_F(Panels, ResultPanelWithoutTipsEndsAtTheDistanceLineAndALostFareSaysSo) {
    mission.trip = Trip(2, mission.settings);  // a lost fare: no amounts
    mission.dayTotals = {3, 40.0f, 4.2, 5, 0};
    showResult();
    EXPECT_TRUE(shows("Fare lost :("));
    EXPECT_FALSE(shows("tips:"));
    // A green part of 102 is enough to tell red from the other three colours that colourName
    // knows.
    EXPECT_EQ(line("Fare lost :(")->colour.g, 102);
    EXPECT_TRUE(shows("$40.00"));
    EXPECT_TRUE(shows("4.20mi"));
}

TEST_F(Panels, ReviewPanelLinesStepDownFromTheTitle) {
    TripReview& review = mission.trip.review;
    review.score = 7;
    review.tip = -1;
    showReview();
    // One title and ten pairs of label and value.
    ASSERT_EQ(world.drawnTexts.size(), 21u);
    EXPECT_EQ(world.drawnTexts[0].text, "Review");
    const char* labels[] = {"car condition:", "driving skill:", "car cleanliness:", "vip:", "wealth gap:",
                            "police dribble:", "time bonus", "distance bonus:", "score:", "tip:"};
    for (int i = 0; i < 10; ++i) {
        // Pair i sits at 1 + 2i and 2 + 2i, after the title at 0. The score is pair 8, so its
        // value is text 18; the tip is pair 9, with its value at 20.
        const DrawnText& label = world.drawnTexts[1 + 2 * i];
        const DrawnText& value = world.drawnTexts[2 + 2 * i];
        EXPECT_EQ(label.text, labels[i]);
        EXPECT_NEAR(label.y, 0.235f + 0.02f * static_cast<float>(i), 1e-5) << labels[i];
        EXPECT_NEAR(label.x, 0.008f, 1e-6);
        EXPECT_NEAR(value.x, 0.158f, 1e-6);
        EXPECT_FLOAT_EQ(value.scaleX, 0.25f);
        EXPECT_FALSE(label.colourSet || value.colourSet);
    }
    EXPECT_EQ(world.drawnTexts[18].text, "7");
    EXPECT_EQ(world.drawnTexts[20].text, "-1");
}

// Putting the job back as it was at load takes the panels' kept texts and
// both engines with the record: the next session draws and deals as a fresh
// one does, whatever the last one showed.
TEST_F(Panels, ResettingTheJobResetsItsKeptTextsAndEngines) {
    mission.trip = weekdayTrip();
    showMeter();
    showResult();
    // These must have left kUnknownShown before the reset, or the same checks after it would pass
    // without proving anything. The review's text is among them because showResult draws the
    // review as well.
    ASSERT_NE(mission.hudLines.meter.total.shown, kUnknownShown);
    ASSERT_NE(mission.hudLines.result.fares.shown, kUnknownShown);
    ASSERT_NE(mission.hudLines.review.score.shown, kUnknownShown);
    // Moves both engines off their current state by different amounts, so the comparison below
    // depends on the reset seeding them again.
    mission.jobRandom.discard(3);
    mission.tipRandom.discard(5);

    resetMission(7, 8);
    EXPECT_FALSE(mission.active);
    EXPECT_EQ(mission.trip.passengerCount, 0u);
    EXPECT_EQ(mission.hudLines.meter.total.shown, kUnknownShown);
    EXPECT_EQ(mission.hudLines.result.fares.shown, kUnknownShown);
    EXPECT_EQ(mission.hudLines.review.score.shown, kUnknownShown);
    // Engine equality covers the whole state, so this holds only for an engine seeded with 7 that
    // has drawn nothing since. The first seed goes to jobRandom and the second to tipRandom.
    EXPECT_EQ(mission.jobRandom, std::mt19937(7));
    EXPECT_EQ(mission.tipRandom, std::mt19937(8));
}

}  // namespace
