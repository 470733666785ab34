// The garage: browsing, the rating bars, buying, picking the car to drive, and the saves.

#include "screens_fixture.h"

namespace skidline::screens {
namespace {

// Places from the design, around the centre (640, 360).
constexpr float kNextX = 1040, kPreviousX = 240, kArrowY = 300;
constexpr float kBuyX = 1020, kBuyY = 580;  // the drive button shares the place
constexpr float kBackX = 290, kBackY = 580;
// The time from a tap to its effect. The helpers below wait it out in full, since one frame
// earlier the old car still shows.
constexpr double kPressMs = 200;

// The helpers read the garage from what is on the display, such as tints and alphas, so the tests
// check what the player sees and compare it with the profile and its file separately.
class GarageTest : public ScreensFixture {
  protected:
    void nextCar() {
        tap(kNextX, kArrowY);
        runFor(kPressMs);
    }
    void tapBuy() {
        tap(kBuyX, kBuyY);
        runFor(kPressMs);
    }

    // How many bars of each row are lit (acceleration, top speed, steering).
    std::vector<int> litBars() const {
        // The bars are taken in row order, ten to a row, so i / 10 is the row: bar 17 counts for
        // top speed. A bar is either pure white, which is lit, or the one grey; another tint fails
        // the test.
        auto bars = objectsNamed("upgr");
        EXPECT_EQ(bars.size(), 30u);
        std::vector<int> lit(3, 0);
        for (size_t i = 0; i < bars.size(); ++i) {
            // The cast is unchecked, so whatever carries the name upgr must be an Image.
            const engine::Color tint = static_cast<engine::Image*>(bars[i])->tint;
            if (tint == engine::Color{1, 1, 1, 1})
                ++lit[i / 10];
            else
                EXPECT_EQ(tint, (engine::Color{0.4f, 0.4f, 0.4f, 1})) << "bar " << i;
        }
        return lit;
    }

    // The car picture that shows, by number.
    int shownCar() const {
        // Stays 0 when no car shows, which matches no car number and so fails the caller's
        // comparison.
        int shown = 0;
        for (int k = 1; k <= 11; ++k) {
            // The pictures are numbered from 10: car 1 is car10 and car 11 is car20. All eleven
            // must exist all the time, the hidden ones with alpha 0.
            auto& picture = objectNamed("car" + std::to_string(k + 9));
            if (picture.alpha == 1) {
                EXPECT_EQ(shown, 0) << "two cars show";
                shown = k;
            } else {
                EXPECT_EQ(picture.alpha, 0);
            }
        }
        return shown;
    }
};

TEST_F(GarageTest, ANewProfileOpensOnTheFirstCarOwnedAndChosen) {
    open("garage");
    EXPECT_EQ(shownCar(), 1);
    EXPECT_EQ(litBars(), (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(showsText("you will drive this car"));
    for (const char* label : {"acceleration", "top speed", "steering"})
        EXPECT_TRUE(showsText(label)) << label;
    EXPECT_FALSE(showsText("cost: 0"));
    EXPECT_TRUE(tappableAt(kBuyX, kBuyY).empty());  // neither buy nor drive
    EXPECT_FALSE(canTap("left", kPreviousX, kArrowY));
    EXPECT_TRUE(canTap("right", kNextX, kArrowY));
}

TEST_F(GarageTest, FadesInOverASecond) {
    runFrames(1);
    // Goes to the scene directly and counts from there, so the fader can be caught halfway, at 0.5
    // after 500 of 1000 ms.
    engine->scenes().gotoScene("garage");
    runFor(500);
    EXPECT_NEAR(game->fader->alpha, 0.5, 0.05);
    runFor(500);
    EXPECT_EQ(game->fader->alpha, 0);
}

TEST_F(GarageTest, LabelsAndPricesStandWhereTheDesignPutsThem) {
    profile().coins = 70;
    open("garage");
    // Moves on to car 2, which is not owned and so has a price to place.
    nextCar();
    struct Place {
        std::string text;
        float x, y;  // the left end of the row and its line
    };
    for (const Place& place : {Place{"acceleration", 490, 100}, Place{"top speed", 490, 220},
                               Place{"steering", 490, 340}, Place{"cost: 5000", 440, 560},
                               Place{"coins: 70", 440, 620}}) {
        SCOPED_TRACE(place.text);
        // Without this flag a label that is missing altogether would pass, as the loop would
        // compare nothing.
        bool found = false;
        for (const auto& shown : textsOnScreen()) {
            if (shown.text != place.text) continue;
            found = true;
            EXPECT_FLOAT_EQ(shown.x, place.x);
            EXPECT_FLOAT_EQ(shown.y, place.y);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(GarageTest, BrowsingShowsEachCarWithItsRatingsAndStopsAtTheEnds) {
    open("garage");
    // The default ratings of cars 1 to 11.
    const int acc[] = {1, 2, 3, 4, 5, 4, 5, 7, 7, 7, 10};
    const int spd[] = {1, 2, 2, 3, 3, 6, 5, 5, 6, 8, 10};
    const int brk[] = {2, 2, 3, 2, 3, 4, 5, 6, 7, 7, 10};
    // Car 1 shows on opening, so the first press leads to car 2. The arrays count from 0: car 6 is
    // checked against acc[5], spd[5] and brk[5], which are 4, 6 and 4.
    for (int k = 2; k <= 11; ++k) {
        SCOPED_TRACE(k);
        nextCar();
        EXPECT_EQ(shownCar(), k);
        EXPECT_EQ(litBars(), (std::vector<int>{acc[k - 1], spd[k - 1], brk[k - 1]}));
    }
    EXPECT_FALSE(canTap("right", kNextX, kArrowY));
    EXPECT_TRUE(canTap("left", kPreviousX, kArrowY));
    tap(kPreviousX, kArrowY);
    runFor(kPressMs);
    EXPECT_EQ(shownCar(), 10);
}

TEST_F(GarageTest, AnArrowActsAtTheEndOfItsPress) {
    open("garage");
    sound().clearCalls();
    tap(kNextX, kArrowY);
    EXPECT_EQ(clicks(), 1);
    // One frame short of the full press, so the picture must not have changed yet although the
    // click has already sounded.
    runFor(kPressMs - kFrameMs);
    EXPECT_EQ(shownCar(), 1);
    runFrames(1);
    EXPECT_EQ(shownCar(), 2);
}

TEST_F(GarageTest, WithoutEnoughCoinsBuyingOnlyShowsTheAlert) {
    open("garage");
    // Taken after the garage has opened, so the comparison below covers just the browsing and the
    // refused purchase.
    const nlohmann::json fileBefore = profileFile();
    nextCar();
    EXPECT_TRUE(showsText("cost: 5000"));
    EXPECT_TRUE(showsText("coins: 0"));
    // Buy and drive stand in the same place, so both names are checked: exactly one of them may
    // take the tap.
    EXPECT_TRUE(canTap("buy", kBuyX, kBuyY));
    EXPECT_FALSE(canTap("drive", kBuyX, kBuyY));
    tapBuy();
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "Not enough coins");
    EXPECT_EQ(openAlert()->message, "You don't have enough coins.");
    EXPECT_EQ(openAlert()->buttons, std::vector<std::string>{"OK"});
    pressAlertButton("OK");
    runFor(300);
    EXPECT_EQ(profile().coins, 0);
    EXPECT_EQ(profile().car[2], 0);
    EXPECT_EQ(profile().chosen, 1);
    EXPECT_EQ(profileFile(), fileBefore);
    EXPECT_TRUE(canTap("buy", kBuyX, kBuyY));
}

TEST_F(GarageTest, ExactCoinsBuyTheCarChooseItAndSave) {
    profile().coins = 5000;
    open("garage");
    nextCar();
    tapBuy();
    runFrames(1);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(profile().coins, 0);
    EXPECT_EQ(profile().car[2], 1);
    EXPECT_EQ(profile().chosen, 2);
    const nlohmann::json file = profileFile();
    EXPECT_EQ(file["coins"], 0);
    // The profile counts cars from 1 but the array in the file from 0, so car 2 is car[2] in
    // memory and entry 1 here.
    EXPECT_EQ(file["car"][1], 1);
    EXPECT_EQ(file["chosen"], 2);
    EXPECT_TRUE(showsText("you will drive this car"));
    EXPECT_FALSE(showsText("cost: 5000"));
    EXPECT_TRUE(tappableAt(kBuyX, kBuyY).empty());
}

TEST_F(GarageTest, TwoQuickTapsOnBuyBuyOnce) {
    profile().coins = 13000;  // enough for car 2 twice over
    open("garage");
    nextCar();
    tap(kBuyX, kBuyY);
    // The second tap falls within the 200 ms press of the first. Only one price may go: 13000 -
    // 5000 leaves 8000, where a second purchase would leave 3000.
    runFor(50);
    tap(kBuyX, kBuyY);
    runFor(400);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(profile().coins, 8000);
    EXPECT_EQ(profile().car[2], 1);
    EXPECT_EQ(profileFile()["coins"], 8000);
}

TEST_F(GarageTest, DriveMakesAnOwnedCarTheChosenOneAndSaves) {
    // Car 3 is owned but car 1 is still the chosen one, the state in which drive is offered in
    // place of buy.
    profile().car.set(3, 1);
    open("garage");
    nextCar();
    nextCar();
    EXPECT_TRUE(canTap("drive", kBuyX, kBuyY));
    EXPECT_FALSE(canTap("buy", kBuyX, kBuyY));
    EXPECT_FALSE(showsText("you will drive this car"));
    EXPECT_FALSE(showsText("cost: 8000"));
    sound().clearCalls();
    tap(kBuyX, kBuyY);
    EXPECT_EQ(clicks(), 1);
    runFor(kPressMs);
    runFrames(1);
    EXPECT_EQ(profile().chosen, 3);
    EXPECT_EQ(profileFile()["chosen"], 3);
    EXPECT_TRUE(showsText("you will drive this car"));
    EXPECT_TRUE(tappableAt(kBuyX, kBuyY).empty());
}

TEST_F(GarageTest, BrowsingSavesNothing) {
    profile().coins = 900;  // in memory only, until something saves
    open("garage");
    for (int i = 0; i < 4; ++i) nextCar();
    tap(kPreviousX, kArrowY);
    runFor(kPressMs);
    // A save at any step would have written the 900 coins, so the 0 in the file shows that none
    // took place.
    EXPECT_EQ(profileFile()["coins"], 0);
}

TEST_F(GarageTest, OpensOnTheChosenCarAndTheLastCarLightsEveryBar) {
    // The last car is made both chosen and owned before the garage opens, so it opens at the end
    // of the row, with no next arrow.
    profile().chosen = 11;
    profile().car.set(11, 1);
    open("garage");
    EXPECT_EQ(shownCar(), 11);
    EXPECT_EQ(litBars(), (std::vector<int>{10, 10, 10}));
    EXPECT_FALSE(canTap("right", kNextX, kArrowY));
    EXPECT_TRUE(showsText("you will drive this car"));
}

TEST_F(GarageTest, CoinsWonSinceTheLastVisitShowOnTheNextOne) {
    open("garage");
    nextCar();
    EXPECT_TRUE(showsText("coins: 0"));
    engine->scenes().gotoScene("menu2");
    // Changed while the main menu is up, so a garage that kept its old label would still say 0 on
    // the second visit.
    profile().coins = 4200;
    engine->scenes().gotoScene("garage");
    // Long enough for the one-second fade-in to finish before the next tap.
    runFor(1100);
    nextCar();
    EXPECT_TRUE(showsText("coins: 4200"));
}

TEST_F(GarageTest, BackClicksAndLeavesForTheMainMenu400MsAfterTheTap) {
    open("garage");
    sound().clearCalls();
    tap(kBackX, kBackY);
    EXPECT_EQ(clicks(), 1);
    // Stops one frame before the 400 ms are over, so the scene change is pinned to the very next
    // frame.
    runFor(400 - kFrameMs);
    EXPECT_EQ(scene(), "garage");
    runFrames(1);
    EXPECT_EQ(scene(), "menu2");
    EXPECT_FALSE(showsText("acceleration"));
}

}  // namespace
}  // namespace skidline::screens
