// One frame of a known world drawn as the game screen: the taxi, the marked
// passenger and the route, the dead, and the HUD over it all exactly as the
// HUD alone is drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/render/pixels.h"
#include "render/city_scene.h"
#include "render/hud_layer.h"
#include "render/screen_picture.h"
#include "render/street_view.h"
#include "render/world_palette.h"

namespace {

constexpr std::int32_t kPassengerMarker = 3;
constexpr std::int32_t kMarked = 11;
constexpr std::int32_t kDeadOnFoot = 12;
constexpr std::int32_t kStanding = 13;
constexpr std::int32_t kRider = 14;

// Two streets crossing at (60, 0); the taxi stands on the east-west one at
// the origin facing east, the marked passenger waits on the pavement 40 m
// ahead, a dead and a living ped stand behind it.
TraceMap fixtureMap() {
    return {{{-300, 0, 300, 0}, {60, -300, 60, 300}}, {{-300, -300, 300, 300, "Market Square"}}};
}

TraceFrame fixtureFrame(bool route) {
    TraceFrame frame;
    TraceWorld& world = frame.world;
    world.clock = TraceClock{2, 8, 15};
    world.taxi = TraceTaxi{0, 0, -90, 0, false};
    world.peds = {{kMarked, 40, -6, 90, TracePedState::kept, kTraceNoSeat},
                  {kDeadOnFoot, -30, 6, 0, TracePedState::dead, kTraceNoSeat},
                  {kStanding, -30, -6, 0, TracePedState::walking, kTraceNoSeat}};
    world.markers = {{40, -6, kPassengerMarker, route, kMarked}};
    frame.rects = {{0.123f, 0.102f, 0.24f, 0.2f, {0, 0, 0, 182}}};
    frame.texts = {{0.008f, 0.002f, 0.3f, 0.3f, {255, 255, 255, 255}, "Revi Voruvoz"},
                   {0.008f, 0.028f, 0.3f, 0.3f, {255, 235, 59, 255}, "Pick up the passenger"},
                   {0.008f, 0.077f, 0.3f, 0.3f, {204, 229, 255, 255}, "1 passengers"}};
    return frame;
}

class ScreenPicture : public ::testing::Test {
protected:
    ScreenSize size;
    CityScene city = prepareCity(fixtureMap());

    void draw(cairo_t* cr, const TraceFrame& frame) const { drawScreen(cr, city, frame, size); }
    MapPoint onScreen(double x, double y, const TraceFrame& frame) const {
        return toScreen(*streetViewOf(frame.world, size), {x, y});
    }
};

TEST_F(ScreenPicture, ShowsTheTaxiAndTheMarkedPassengerWithARouteAlongTheStreet) {
    for (const bool route : {true, false}) {
        SCOPED_TRACE(route ? "route on" : "route off");
        const TraceFrame frame = fixtureFrame(route);
        const Picture picture(size, [&](cairo_t* cr) { draw(cr, frame); });
        const Pixel marker = pixelOf(palette::markerColour(kPassengerMarker));

        EXPECT_EQ(picture.at(onScreen(0, 0, frame)), pixelOf(palette::kTaxi)) << "the taxi sits in the middle";
        const MapPoint passenger = onScreen(40, -6, frame);
        EXPECT_GT(picture.countNear(passenger, 14, marker), 40) << "the marker rings the passenger";
        EXPECT_GT(picture.countNear(passenger, 3, pixelOf(palette::kKept)), 5) << "a passenger the job keeps";

        // Along the street between the taxi and the passenger.
        int routePixels = 0;
        int looked = 0;
        for (double x = 8; x <= 30; x += 0.5) {
            for (double y = -0.9; y <= 0.9; y += 0.3) {
                routePixels += picture.at(onScreen(x, y, frame)) == marker;
                ++looked;
            }
        }
        if (route) {
            EXPECT_EQ(routePixels, looked) << "the route runs along the street to the passenger";
            // It turns nowhere: nothing of it on the crossing street.
            EXPECT_EQ(picture.countNear(onScreen(60, 20, frame), 10, marker), 0);
        } else {
            EXPECT_EQ(routePixels, 0);
        }
    }
}

TEST_F(ScreenPicture, DrawsTheDeadAsDeadOnThePavementAndInTheTaxi) {
    TraceFrame frame = fixtureFrame(false);
    const Pixel dead = pixelOf(palette::kDead);
    const Pixel walking = pixelOf(palette::kWalking);
    {
        const Picture picture(size, [&](cairo_t* cr) { draw(cr, frame); });
        const MapPoint lying = onScreen(-30, 6, frame);
        const MapPoint standing = onScreen(-30, -6, frame);
        EXPECT_EQ(picture.at(lying), dead);
        EXPECT_EQ(picture.countNear(lying, 6, walking), 0);
        EXPECT_GT(picture.countNear(standing, 5, walking), 10);
        EXPECT_EQ(picture.countNear(standing, 6, dead), 0);
    }
    // A passenger on the back seat, alive and then dead: drawn in the taxi,
    // not where the host last put it.
    const MapPoint taxi = onScreen(0, 0, frame);
    for (const auto state : {TracePedState::seated, TracePedState::dead}) {
        frame.world.peds.push_back({kRider, 0, 0, 0, state, 2});
        const Picture picture(size, [&](cairo_t* cr) { draw(cr, frame); });
        frame.world.peds.pop_back();
        const int deadInTaxi = picture.countNear(taxi, 25, dead);
        const int seatedInTaxi = picture.countNear(taxi, 25, pixelOf(palette::kSeated));
        if (state == TracePedState::dead) {
            EXPECT_GT(deadInTaxi, 10);
            EXPECT_EQ(seatedInTaxi, 0);
        } else {
            EXPECT_EQ(deadInTaxi, 0);
            EXPECT_GT(seatedInTaxi, 10);
        }
    }
}

// The HUD drawn over the world is the HUD drawn alone, composited over it:
// where the HUD alone is the same over black and over white (the world does
// not show through), the screen is exactly what the HUD-only screen of a
// frame without a world shows; elsewhere it is the world seen through the
// HUD's boxes and text edges.
TEST_F(ScreenPicture, DrawsTheHudOverTheWorldExactlyAsAlone) {
    const TraceFrame frame = fixtureFrame(true);
    TraceFrame worldOnly = frame;
    worldOnly.rects.clear();
    worldOnly.texts.clear();
    TraceFrame hudOnly = frame;
    hudOnly.world = {};

    const Picture screen(size, [&](cairo_t* cr) { draw(cr, frame); });
    const Picture world(size, [&](cairo_t* cr) { draw(cr, worldOnly); });
    const Picture alone(size, [&](cairo_t* cr) { draw(cr, hudOnly); });
    auto hudOver = [&](double grey) {
        return [this, grey, &frame](cairo_t* cr) {
            cairo_set_source_rgb(cr, grey, grey, grey);
            cairo_paint(cr);
            drawHud(cr, frame, size);
        };
    };
    const Picture overBlack(size, hudOver(0.0));
    const Picture overWhite(size, hudOver(1.0));

    int opaque = 0;
    int seenThrough = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const Pixel black = overBlack.at(x, y);
            const Pixel white = overWhite.at(x, y);
            const Pixel shown = screen.at(x, y);
            if (black == white) {
                ++opaque;
                ASSERT_EQ(shown, black) << "at " << x << ", " << y;
                ASSERT_EQ(shown, alone.at(x, y)) << "at " << x << ", " << y;
                continue;
            }
            const Pixel under = world.at(x, y);
            auto through = [](int overBlack, int overWhite, int world) {
                return overBlack + world * (overWhite - overBlack) / 255.0;
            };
            const bool hud = white.r != 255 || black.r != 0;
            seenThrough += hud;
            ASSERT_NEAR(shown.r, through(black.r, white.r, under.r), 3) << "at " << x << ", " << y;
            ASSERT_NEAR(shown.g, through(black.g, white.g, under.g), 3) << "at " << x << ", " << y;
            ASSERT_NEAR(shown.b, through(black.b, white.b, under.b), 3) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(opaque, 1000) << "the text lines cover pixels of their own";
    EXPECT_GT(seenThrough, 40000) << "the box lets the world show through";
}

// Where and in what colours the host placed them: the box darkens the world
// exactly over its span, each line is in its own colour on its own row.
TEST_F(ScreenPicture, DrawsTheHudBoxAndLinesWhereAndInTheColoursTheHostGave) {
    const TraceFrame frame = fixtureFrame(true);
    TraceFrame worldOnly = frame;
    worldOnly.rects.clear();
    worldOnly.texts.clear();
    const Picture screen(size, [&](cairo_t* cr) { draw(cr, frame); });
    const Picture world(size, [&](cairo_t* cr) { draw(cr, worldOnly); });
    auto darkened = [&](int x, int y) {
        const Pixel s = screen.at(x, y), w = world.at(x, y);
        return s.r + s.g + s.b < w.r + w.g + w.b;
    };
    // The box is centred at (0.123, 0.102), 0.24 by 0.2: x 3.84 to 311.04, y 1.44 to 145.44.
    EXPECT_TRUE(darkened(310, 100));
    EXPECT_FALSE(darkened(312, 100));
    EXPECT_TRUE(darkened(100, 144));
    EXPECT_FALSE(darkened(100, 146));
    EXPECT_TRUE(darkened(5, 100));
    EXPECT_FALSE(darkened(2, 100));

    // Line rows: a text's top at y, 0.3 / 14 of the screen high.
    auto pixelsInRow = [&](double top, Pixel colour) {
        int count = 0;
        const int bottom = static_cast<int>((top + 0.3 / 14) * size.height) + 2;
        for (int y = static_cast<int>(top * size.height); y < bottom; ++y) {
            for (int x = 0; x < size.width / 4; ++x) count += screen.at(x, y) == colour;
        }
        return count;
    };
    const Pixel yellow{255, 235, 59};
    const Pixel lightBlue{204, 229, 255};
    EXPECT_GT(pixelsInRow(0.028, yellow), 100) << "the hint";
    EXPECT_EQ(pixelsInRow(0.077, yellow), 0);
    EXPECT_GT(pixelsInRow(0.077, lightBlue), 50) << "the passenger count";
    EXPECT_GT(pixelsInRow(0.002, Pixel{255, 255, 255}), 50) << "the title";
}

TEST_F(ScreenPicture, AFrameWithoutAWorldShowsTheHudOnAPlainBackground) {
    TraceFrame frame = fixtureFrame(true);
    frame.world = {};
    const Picture screen(size, [&](cairo_t* cr) { draw(cr, frame); });
    const Picture plain(size, [&](cairo_t* cr) {
        drawPlainBackground(cr, size);
        drawHud(cr, frame, size);
    });
    for (int y = 0; y < size.height; y += 3) {
        for (int x = 0; x < size.width; x += 3) ASSERT_EQ(screen.at(x, y), plain.at(x, y)) << x << ", " << y;
    }
}

}  // namespace
