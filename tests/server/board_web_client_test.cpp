// The game's own web client against a board server: the requests of the leaderboard's chains,
// written as the client writes them (write address + "/add/" + id + "/" + score + "/1/" + name,
// write address + "/delete/" + id, the read address unchanged), and what the client reads.

#include "engine/web/web_client.h"
#include "server/support/running_board.h"
#include "sqlite_store.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

namespace skidline::testing {
namespace {

class BoardWebClient : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = std::make_unique<board::SqliteStore>(folder_ / "board.sqlite", 10000, 2);
        board_ = std::make_unique<RunningBoard>(*store_);
        ASSERT_TRUE(board_->running());
        writeAddress_ = board_->url(writePath(""));
        readAddress_ = board_->url(readPath("/json"));
    }
    void TearDown() override {
        board_.reset();
        store_.reset();
    }

    // One GET through the game's client, frame by frame until it completes.
    engine::WebResponse fetch(const std::string& url) {
        std::optional<engine::WebResponse> answer;
        web_.get(url, [&](const engine::WebResponse& r) { answer = r; });
        for (int frame = 0; frame < 20000 && !answer; ++frame) {
            web_.update(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer.value_or(engine::WebResponse{true, "", 0, "no answer"});
    }
    std::string add(const std::string& id, int score, const std::string& name) {
        return writeAddress_ + "/add/" + id + "/" + std::to_string(score) + "/1/" + name;
    }

    ScratchFolder folder_{"board-web"};
    std::unique_ptr<board::SqliteStore> store_;
    std::unique_ptr<RunningBoard> board_;
    engine::WebClient web_;
    std::string writeAddress_, readAddress_;
};

TEST_F(BoardWebClient, ARenamesDeleteAddFetchShowsTheNewNameWithTheHigherScore) {
    const std::string id = "4821937465";
    ASSERT_EQ(fetch(add(id, 120, "player" + id)).text, "OK");
    ASSERT_EQ(fetch(add("1234567890", 90, "rival")).text, "OK");
    engine::WebResponse before = fetch(readAddress_);
    ASSERT_FALSE(before.failed);
    EXPECT_NE(before.text.find(R"("name":")" + id +
                               R"(","score":"120","seconds":"1","text":"player)" + id + R"(")"),
              std::string::npos)
        << before.text;

    // The rename: the old entry goes, the new one carries the higher of the board's 120 and
    // the 100 just raced, and the board comes back with the new name.
    ASSERT_EQ(fetch(writeAddress_ + "/delete/" + id).text, "OK");
    ASSERT_EQ(fetch(add(id, std::max(120, 100), "Speedy")).text, "OK");
    engine::WebResponse after = fetch(readAddress_);
    ASSERT_FALSE(after.failed);
    EXPECT_EQ(after.status, 200);
    EXPECT_NE(after.text.find(R"({"name":")" + id +
                              R"(","score":"120","seconds":"1","text":"Speedy","date":")"),
              std::string::npos)
        << after.text;
    EXPECT_EQ(after.text.find("player" + id), std::string::npos) << "the old name is still listed";
    EXPECT_LT(after.text.find("Speedy"), after.text.find("rival"))
        << "the higher score is listed first";
}

TEST_F(BoardWebClient, AWrongCodeIsAnAnswerTheClientSeesNotASuccess) {
    engine::WebResponse answer =
        fetch(board_->url("/lb/Tq3vX9aLmK2pR7sW4yZ1bC6dE8fG0hJ5nP3qS7uV9wXz/add/a/1/1/a"));
    EXPECT_FALSE(answer.failed);
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.text, "no such board\n");
}

}  // namespace
}  // namespace skidline::testing
