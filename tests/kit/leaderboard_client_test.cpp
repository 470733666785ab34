// The leaderboard client in the real game against a local service: identity, the request
// chain, the board's rows, renaming and every failure.

#include "engine/web/test_certificates.h"
#include "kit/leaderboard_fixture.h"

#include <gtest/gtest.h>

namespace skidline::kit::leaderboard {
namespace {

using Mode = testing::BoardServer::Mode;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LeaderboardClientTest : public LeaderboardFixture {};

// ---- identity ----------------------------------------------------------------------------

struct FirstRun {
    const char* what;
    // What the device reports as its identifier; nullopt when it has none.
    std::optional<std::string> deviceId;
    // Whether that identifier is long enough to serve as the player's id.
    bool idIsTheDevice;
};

// The limit lies between ten and eleven characters: eleven are taken as the id, while ten, or none
// at all, lead to a made-up number of ten digits.
TEST_F(LeaderboardClientTest, AFirstRunMakesAnIdentity) {
    const FirstRun cases[] = {
        {"eleven characters", "abcdefghijk", true},
        {"a long digest", "3f7c2a9e0b1d4c6f8a2e5b7d9c1f3a5e", true},
        {"ten characters", "abcdefghij", false},
        {"no identifier", std::nullopt, false},
    };
    for (const FirstRun& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the second case would find the first one's identity and not be a first
        // run.
        std::filesystem::remove(dataDir / "dreamlo.txt");
        deviceId = c.deviceId;
        launch();
        EXPECT_TRUE(log.contains("creating data cabinet"));
        const auto file = nlohmann::json::parse(fileText("dreamlo.txt"));
        // The file holds a string when the id came from the device and an integer when it was made
        // up. playerID() gives a string for both.
        if (c.idIsTheDevice) {
            EXPECT_EQ(file["playerID"].dump(), nlohmann::json(*c.deviceId).dump());
            EXPECT_EQ(ld().playerID(), *c.deviceId);
        } else {
            ASSERT_TRUE(file["playerID"].is_number_integer());
            // Needs 64 bits, since the upper end of the range does not fit in 32.
            const int64_t id = file["playerID"];
            EXPECT_GE(id, 1000000000);
            EXPECT_LE(id, 9999999999);
            EXPECT_EQ(ld().playerID(), std::to_string(id));
        }
        EXPECT_EQ(file["playerName"].dump(), nlohmann::json("player" + ld().playerID()).dump());
        EXPECT_EQ(ld().playerName(), "player" + ld().playerID());
    }
}

TEST_F(LeaderboardClientTest, ASecondRunKeepsTheIdentityAndWritesTheFileUnchanged) {
    // Starts without an identifier so that the id is a made-up number, one that a second run could
    // not arrive at again by itself.
    deviceId = std::nullopt;
    launch();
    const std::string id = ld().playerID();
    const auto first = nlohmann::json::parse(fileText("dreamlo.txt"));
    // An identifier that would do for a first run. The saved identity has to win over it.
    deviceId = "a-different-device-now";
    relaunch();
    // The count covers both runs, so the second must not have created the file again.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "creating data cabinet"), 1);
    EXPECT_EQ(ld().playerID(), id);
    // Comparing the dumps also catches a change of type, such as the number coming back as a
    // string.
    EXPECT_EQ(nlohmann::json::parse(fileText("dreamlo.txt")).dump(), first.dump());
}

// The damage takes five forms: an array at the top, no id, no name, an id of the wrong type, and
// text that is no JSON. All are treated alike: the file is kept under .bad and a new identity is
// made.
TEST_F(LeaderboardClientTest, ADamagedIdentityIsKeptAsideAndANewOneMade) {
    for (const char* damaged : {"[1, 2, 3]", "{\"playerName\": \"ann\"}", "{\"playerID\": \"abc\"}",
                                "{\"playerID\": true, \"playerName\": \"ann\"}", "not json"}) {
        SCOPED_TRACE(damaged);
        // Clears the copy left by the case before, so the one read below belongs to this case.
        std::filesystem::remove(dataDir / "dreamlo.txt.bad");
        std::ofstream(dataDir / "dreamlo.txt", std::ios::trunc) << damaged;
        launch();
        EXPECT_EQ(fileText("dreamlo.txt.bad"), damaged);
        EXPECT_TRUE(log.contains("kept as"));
        EXPECT_EQ(ld().playerID(), *deviceId);
        EXPECT_EQ(nlohmann::json::parse(fileText("dreamlo.txt"))["playerID"].dump(),
                  nlohmann::json(*deviceId).dump());
    }
}

// ---- the chain -----------------------------------------------------------------------------

TEST_F(LeaderboardClientTest, AScoreIsRoundedDownThenAddedThenTheBoardFetched) {
    launch();
    // 12.7 is sent as 12. The add must come before the fetch, or the board shown would lack the
    // new score.
    ASSERT_TRUE(showBoard(12.7));
    const std::string id = ld().playerID();
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{
                  std::string("/lb/") + server.kPrivateCode + "/add/" + id + "/12/1/player" + id,
                  std::string("/lb/") + server.kPublicCode + "/json"}));
    EXPECT_TRUE(log.contains("Setting score OK."));
    EXPECT_EQ(ld().state(), "activated");
}

// A second call while the chain runs must not start another one. It only replaces the remembered
// score, rounded down from 90.5 to 90.
TEST_F(LeaderboardClientTest, AGetScoresDuringAChainOnlyChangesTheRememberedScore) {
    launch();
    // Holds the add request open, which keeps the chain under way for as long as the checks need.
    server.setMode(Mode::Stall);
    ld().getScores(40);
    ASSERT_TRUE(stepUntil([this] { return server.requests().size() == 1; }));
    ld().getScores(90.5);
    EXPECT_EQ(ld().passedHighestScore(), 90);
    // Gives a second request time to turn up, if one had been sent.
    runFrames(30);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(ld().loading());
    EXPECT_TRUE(overlay().loadingShown());
}

// An address left at "undefined" counts as not set: the log says so, nothing is sent, and the
// client stays idle with no overlay.
TEST_F(LeaderboardClientTest, BeforeInitNothingHappens) {
    launch();
    ld().init("undefined", "undefined");
    ld().getScores(5);
    runFrames(5);
    EXPECT_TRUE(log.contains("dreamlo private url not defined! Set your DREAMLO_PRIVATE_URL!"));
    EXPECT_TRUE(ld().ok());
    EXPECT_FALSE(overlay().backgroundShown());
    EXPECT_TRUE(server.requests().empty());
}

// A board as the service sends it, and the rows it has to become.
struct Board {
    const char* what;
    std::string text;
    std::vector<ShownRow> rows;  // own: the id "me" is the player's
};

// Names of up to 20 characters are shown whole. The one of 21 is cut to its first 17 plus three
// dots, which makes 20 again. An entry without a name shows ###.
TEST_F(LeaderboardClientTest, TheBoardIsLaidOutAsRows) {
    // Fixes the player's id, so the boards below can hold an entry that must be marked as the
    // player's own. It has 13 characters, enough to be used as it is.
    deviceId = "me-the-player";
    // Leaves out the "text" field when the name is empty. The date comes last because the scan for
    // rows needs one after each name.
    const auto entry = [](std::string id, std::string score, std::string text) {
        return "{\"name\":\"" + id + "\",\"score\":\"" + score + "\",\"seconds\":\"1\"" +
               (text.empty() ? "" : ",\"text\":\"" + text + "\"") + ",\"date\":\"d\"}";
    };
    const Board boards[] = {
        {"no entries", "{\"dreamlo\":{\"leaderboard\":null}}", {}},
        {"one entry",
         "{\"entry\":" + entry("me-the-player", "7", "ann") + "}",
         {{"1.  ann", "7", true}}},
        {"many, with long names and one without a name",
         "[" + entry("a", "900", "abcdefghijklmnopqrstu") + "," +
             entry("b", "800", "abcdefghijklmnopqrst") + "," + entry("c", "700", "") + "," +
             entry("me-the-player", "12", "me") + "]",
         {{"1.  abcdefghijklmnopq...", "900", false},
          {"2.  abcdefghijklmnopqrst", "800", false},
          {"3.  ###", "700", false},
          {"4.  me", "12", true}}},
        {"a name with no date after it ends the scan",
         "[" + entry("b", "8", "bo") + ",{\"name\":\"c\",\"score\":\"5\"}]",
         {{"1.  bo", "8", false}}},
    };
    launch();
    for (const Board& board : boards) {
        SCOPED_TRACE(board.what);
        // The text replaces the whole answer, so the score added by showBoard() has no effect on
        // the rows.
        server.setBoardText(board.text);
        ASSERT_TRUE(showBoard(3));
        const auto& rows = overlay().rows();
        ASSERT_EQ(rows.size(), board.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].rank, board.rows[i].rank);
            EXPECT_EQ(rows[i].score, board.rows[i].score);
            EXPECT_EQ(rows[i].own, board.rows[i].own);
        }
        EXPECT_EQ(overlay().table()->numRows(), static_cast<int>(rows.size()));
        // The table takes the screen's height less 100. Rows that fit in it leave nothing to
        // scroll, hence the floor of 0.
        const float tableHeight = game->values->h - 100;
        EXPECT_FLOAT_EQ(overlay().table()->maxScrollY(),
                        std::max(0.f, kRowHeight * static_cast<float>(rows.size()) - tableHeight));
        for (const char* label : {"CLOSE", "CHANGE NAME", "scroll 1st"})
            EXPECT_TRUE(overlay().button(label)) << label;
        tapButton("CLOSE");
        // Closing takes a moment, and the next round can open the board only once the client is
        // idle again.
        runFor(400);
        ASSERT_TRUE(ld().ok());
    }
    EXPECT_TRUE(log.contains("too long name"));
    // Counted from 1. The last board has no entry of the player's, so the 4 found on the board
    // before it still stands.
    EXPECT_EQ(ld().playerRow(), 4);
}

// ---- renaming ------------------------------------------------------------------------------

struct Rename {
    std::string name;
    bool accepted;
};

// Spaces, punctuation and names under three characters are refused. Each case opens the board anew
// and goes through the real text field.
TEST_F(LeaderboardClientTest, ANameIsAcceptedWhenItIsThreeOrMoreLettersAndDigits) {
    const Rename cases[] = {{"ab", false}, {"ann lee", false}, {"ann!", false},   {"", false},
                            {" ", false},  {"ann", true},      {"Ann2Lee9", true}};
    launch();
    for (const Rename& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(showBoard(10));
        // Read afresh in each round, because an accepted name stays for the cases after it.
        const std::string before = ld().playerName();
        tapButton("CHANGE NAME");
        // The name entry is not there at once; the field is looked for only after this wait.
        runFor(150);
        ASSERT_TRUE(overlay().textField());
        EXPECT_TRUE(overlay().textField()->focused());
        EXPECT_EQ(ld().state(), "texting");
        overlay().textField()->type(c.name);
        overlay().textField()->submit();
        runFrames(1);
        EXPECT_FALSE(overlay().nameEntryShown());
        // An accepted name is saved at once and the board fetched again. A refused one brings up
        // the alert and leaves both the old name and the table as they were.
        if (c.accepted) {
            EXPECT_FALSE(openAlert());
            EXPECT_EQ(ld().playerName(), c.name);
            EXPECT_EQ(nlohmann::json::parse(fileText("dreamlo.txt"))["playerName"].dump(),
                      nlohmann::json(c.name).dump());
            ASSERT_TRUE(boardShown());
        } else {
            ASSERT_TRUE(openAlert());
            EXPECT_EQ(openAlert()->title, "error");
            EXPECT_EQ(openAlert()->message,
                      "You can use only alphanumeric characters without spaces. Minimum length: "
                      "3 characters.");
            // The frame after this would bring up a second alert, had the submission been handled
            // twice.
            pressAlertButton("OK");
            runFrames(1);
            EXPECT_FALSE(openAlert()) << "one alert per submission";
            EXPECT_EQ(ld().playerName(), before);
            EXPECT_TRUE(overlay().tableShown());
        }
        tapButton("CLOSE");
        runFor(400);
    }
}

// Deleting the old entry also loses its score, so the add that follows has to carry the better of
// the two. With 500 on the board and 120 played here, it must send 500.
TEST_F(LeaderboardClientTest, ARenameDeletesFirstThenAddsTheGreaterScore) {
    launch();
    const std::string id = ld().playerID();
    // Put in before the board is shown, since the client learns of the 500 from that fetch.
    server.putEntry(id, "player" + id, 500);  // the board knows better than this device
    ASSERT_TRUE(showBoard(120));
    const size_t before = server.requests().size();
    tapButton("CHANGE NAME");
    runFor(150);
    overlay().textField()->type("Skid99");
    overlay().textField()->submit();
    // Five requests in all: add and fetch for showing the board, then delete, add and fetch for
    // the rename. The last must also have been dealt with, hence the check on loading().
    ASSERT_TRUE(stepUntil([this] { return server.requests().size() >= 5 && !ld().loading(); }));
    ASSERT_TRUE(boardShown());
    const auto all = server.requests();
    // Skips the first two requests, so only those of the rename are compared.
    const std::vector<std::string> rename(all.begin() + static_cast<long>(before), all.end());
    const std::string write = std::string("/lb/") + server.kPrivateCode;
    EXPECT_EQ(rename, (std::vector<std::string>{
                          write + "/delete/" + id, write + "/add/" + id + "/500/1/Skid99",
                          std::string("/lb/") + server.kPublicCode + "/json"}));
    for (const auto& request : rename) std::cout << "rename request: " << request << "\n";
    EXPECT_EQ(ld().state(), "activated") << "the close before the re-fetch is dropped";
    // Longer than a close takes, so a close that was merely late would show up here.
    runFor(400);
    EXPECT_EQ(ld().state(), "activated");
    ASSERT_EQ(overlay().rows().size(), 1u);
    EXPECT_EQ(overlay().rows()[0].rank, "1.  Skid99");
}

TEST_F(LeaderboardClientTest, ARenameWhoseDeleteFailsKeepsTheNameAndOnlyAddsNextTime) {
    // Set before launch() and well below the 10 s for which the server holds a stalled request, so
    // the client gives up first.
    webLimits.totalTimeoutMs = 1500;
    launch();
    const std::string id = ld().playerID();
    ASSERT_TRUE(showBoard(30));
    // Switched only once the board is up, so the delete is the request that stalls.
    server.setMode(Mode::Stall);
    tapButton("CHANGE NAME");
    runFor(150);
    overlay().textField()->type("Skid99");
    overlay().textField()->submit();
    ASSERT_TRUE(stepUntil([this] { return openAlert().has_value(); }));
    EXPECT_TRUE(log.contains("Deleting score failed. Response from server: "));
    pressAlertButton("OK");
    runFor(300);
    EXPECT_TRUE(ld().ok());
    // The new name stays and is on disk even though the delete got no answer.
    EXPECT_EQ(ld().playerName(), "Skid99");
    EXPECT_EQ(nlohmann::json::parse(fileText("dreamlo.txt"))["playerName"].dump(), "\"Skid99\"");

    server.setMode(Mode::Normal);
    // The next chain starts with a plain add under the new name; the delete is not tried again.
    const size_t before = server.requests().size();
    ASSERT_TRUE(showBoard(30));
    EXPECT_EQ(server.requests()[before],
              std::string("/lb/") + server.kPrivateCode + "/add/" + id + "/30/1/Skid99");
}

// ---- HTTPS ---------------------------------------------------------------------------------

TEST_F(LeaderboardClientTest, AnHttpsBoardIsUsedOnlyWithACertificateThatChecksOut) {
    testing::TestCertificates certificates;
    ASSERT_TRUE(certificates.ok());
    testing::BoardServer secure(certificates);
    // Points the client at the HTTPS server in place of the fixture's own.
    useBoard(secure);
    for (bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "unknown authority");
        const auto authority = dataDir / "authority.pem";
        ASSERT_TRUE(certificates.writeAuthority(authority));
        // The first round gives the client the authority that signed the server's certificate. The
        // second withholds it, and the same server must then be turned down.
        webLimits.certificateAuthorities = trusted ? authority.string() : "";
        launch();
        ld().getScores(7);
        // Waits for either outcome, so a wrong one fails in the checks below instead of running
        // into the time limit.
        ASSERT_TRUE(stepUntil([this] { return openAlert() || overlay().tableShown(); }));
        EXPECT_EQ(overlay().tableShown(), trusted);
        EXPECT_EQ(openAlert().has_value(), !trusted);
        if (!trusted) pressAlertButton("OK");
    }
    // Both requests, the add and the fetch, come from the first round. In the second the
    // connection fails before a path is sent, so the private code in it stays on the device.
    EXPECT_EQ(secure.requests().size(), 2u) << "the untrusted server is never asked";
}

// ---- failures ------------------------------------------------------------------------------

struct Failure {
    const char* what;
    Mode mode;
    bool stopServer;
    // Short only for the stall, where the time limit is itself the failure.
    long totalLimitMs;
    const char* told;  // part of what the alert says
};

// However a chain fails, the outcome must be the same: one alert titled "error" with a single OK,
// no overlay left behind, and a client that is ready again within 300 ms.
TEST_F(LeaderboardClientTest, EveryFailureEndsInTheErrorAlertAndAnIdleBoard) {
    // The last text leaves off its first letter, so it matches with a capital or without.
    const Failure failures[] = {
        {"stalled past the limit", Mode::Stall, false, 1500, "timed out"},
        {"HTTP 500", Mode::Fail500, false, 30000, "board is down"},
        {"garbage", Mode::Garbage, false, 30000, "<html>"},
        {"oversized", Mode::Oversized, false, 30000, "larger than"},
        {"refused (last: the server stays down)", Mode::Normal, true, 30000, "onnect"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        webLimits.totalTimeoutMs = f.totalLimitMs;
        launch();
        server.setMode(f.mode);
        if (f.stopServer) server.stop();
        // The server keeps its list from case to case, so the check below compares against the
        // count at this point.
        const size_t asked = server.requests().size();
        ld().getScores(50);
        ASSERT_TRUE(stepUntil([this] { return openAlert().has_value(); }));
        EXPECT_EQ(openAlert()->title, "error");
        EXPECT_TRUE(openAlert()->message.starts_with("Response from server: "));
        EXPECT_NE(openAlert()->message.find(f.told), std::string::npos) << openAlert()->message;
        // Reads both ways: the count must have grown if the server is up, and must not have if it
        // was stopped.
        EXPECT_EQ(server.requests().size() == asked, f.stopServer) << "the server was asked";
        EXPECT_EQ(openAlert()->buttons, std::vector<std::string>{"OK"});
        EXPECT_FALSE(ld().loading());
        EXPECT_FALSE(overlay().backgroundShown());
        runFor(300);
        EXPECT_TRUE(ld().ok());
        // The private code is part of the write address, so neither the code nor the path may turn
        // up in the log, the alert or the harness dump.
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find(server.kPrivateCode), std::string::npos) << line;
            EXPECT_EQ(line.find("/lb/"), std::string::npos) << line;
        }
        EXPECT_EQ(openAlert()->message.find(server.kPrivateCode), std::string::npos);
        EXPECT_EQ(harness->dump("failed").dump().find(server.kPrivateCode), std::string::npos);
        pressAlertButton("OK");
        // Back to normal, so the next launch does not meet this case's failure.
        server.setMode(Mode::Normal);
    }
}

// The other failures are in place before the chain starts; here the server goes away after the
// first request has come in.
TEST_F(LeaderboardClientTest, TheNetworkGoingAwayMidChainEndsInTheErrorAlert) {
    launch();
    ld().getScores(50);
    // The path is recorded before the answer goes out, so the stop comes while the chain is still
    // under way.
    ASSERT_TRUE(stepUntil([this] { return server.requests().size() == 1; }));
    server.stop();
    ASSERT_TRUE(stepUntil([this] { return openAlert().has_value(); }));
    EXPECT_EQ(openAlert()->title, "error");
    runFor(300);
    EXPECT_TRUE(ld().ok());
    EXPECT_EQ(ld().playerName(), "player" + ld().playerID());
}

}  // namespace
}  // namespace skidline::kit::leaderboard
