// The board's protocol through real HTTP, one table of cases run against every store. Each
// case starts from an empty board whose clock starts at 1/1/2026 12:00:00 AM (UTC) and moves
// on 61 seconds at every accepted add, so the k-th add is dated 12:0k:0k AM.

#include "redis_store.h"
#include "server/support/redis_process.h"
#include "server/support/running_board.h"
#include "sqlite_store.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace skidline::testing {
namespace {

// Every case is a list of requests with the exact status and body each must get, and the same list
// runs once against SQLite and once against Redis. Small helpers build the paths and the expected
// JSON, so a case shows only what matters to it. The fixture gives each case an empty store, a
// server on top of it and a clock that depends on nothing but the number of adds, which is what
// lets whole bodies be compared, dates included. Steps of a case share one board and must run in
// order.
constexpr int64_t kNewYear2026 = 1767225600;
// Small enough for a case to overflow it by hand. With a 50, b 10, c 40, d 10 and e 30 stored,
// adding f 20 makes six entries, and d goes rather than b because among equal scores the later one
// ranks lower. Other cases must stay at 5 names or fewer, or entries they expect will vanish.
constexpr size_t kBoardLimit = 5;

// One GET and its whole expected answer. The path is complete, with its code, so that a case can
// also ask with a wrong code or outside any board.
struct Step {
    std::string path;
    int status;
    std::string body;
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores, as GoogleTest demands.
struct ProtocolCase {
    std::string name;
    std::vector<Step> steps;
};
// GoogleTest finds this overload by the argument's type and uses it when it prints a parameter.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const ProtocolCase& c, std::ostream* out) {
    *out << c.name;
}

// Cases choose between W and R by hand, since the wrong pairing is tested too: W("/json") and
// R("/clear") must both answer 404.
std::string W(const std::string& rest) {
    return writePath(rest);
}
std::string R(const std::string& rest) {
    return readPath(rest);
}
// Serves deletes and clears as well as adds, as all of them answer OK, even a delete of a name
// that is not there.
Step ok(const std::string& writeRest) {
    return {W(writeRest), 200, "OK"};
}

// The k-th accepted add's date.
std::string date(int k) {
    // k is both the minute and the second because 61 * k seconds is k minutes and k seconds: k = 3
    // gives 183 s, or 12:03:03. It must stay from 0 to 9, as the zeros before it are fixed.
    return "1/1/2026 12:0" + std::to_string(k) + ":0" + std::to_string(k) + " AM";
}

// The values go into the JSON as they are, so a caller must pass them already escaped: the name
// say"hi" is given as say\"hi\". Numbers are strings here because the protocol quotes them.
std::string entry(const std::string& name, const std::string& score, const std::string& seconds,
                  const std::string& text, int k) {
    return R"({"name":")" + name + R"(","score":")" + score + R"(","seconds":")" + seconds +
           R"(","text":")" + text + R"(","date":")" + date(k) + R"("})";
}
// The caller picks the shape of the entry value: a single entry goes in bare, as an object, and
// two or more must come inside square brackets. An empty board uses kEmptyJson instead.
std::string board(const std::string& entries) {
    return R"({"dreamlo":{"leaderboard":{"entry":)" + entries + "}}}";
}
// With no entries the leaderboard itself is null, not an object with an empty list. A start past
// the last entry or a count of 0 gives the same body.
const std::string kEmptyJson = R"({"dreamlo":{"leaderboard":null}})";

// Four entries: a 10, b 30, c 20, d 20 (c added before d), with seconds 4, 1, 3, 2.
const std::vector<Step> kFour = {ok("/add/a/10/4/ta"), ok("/add/b/30/1/tb"), ok("/add/c/20/3/tc"),
                                 ok("/add/d/20/2/td")};
// The last argument is the position of the add in kFour, counted from 0, so reordering kFour means
// changing these too. The seconds do not follow the scores, so a list sorted by the wrong field
// comes out in a different order.
const std::string A = entry("a", "10", "4", "ta", 0), B = entry("b", "30", "1", "tb", 1),
                  C = entry("c", "20", "3", "tc", 2), D = entry("d", "20", "2", "td", 3);

// The reads see all four entries with dates 0 to 3, so an add placed among them would be dated 4.
std::vector<Step> withFour(std::vector<Step> reads) {
    std::vector<Step> steps = kFour;
    steps.insert(steps.end(), reads.begin(), reads.end());
    return steps;
}

// The longest name and text the server takes. One more n makes 65 bytes and is refused, so the
// pair of steps pins both sides of the limit.
const std::string k64(64, 'n');

// Dates in the expected bodies show which requests move the clock. An add that loses to a higher
// score still does: bob's adds of 10, 5, 10 and 12 use k = 0 to 3, so the 12 is dated 3. Deletes,
// clears, reads and refused adds do not, so after a long run of bad adds the first good one is
// dated 0. The table is built from kFour, A to D and k64, which must stay above it, since globals
// in one file are initialized in order.
const std::vector<ProtocolCase> kCases = {
    {"EmptyBoardInEveryFormat",
     {{R("/json"), 200, kEmptyJson},
      {R("/pipe"), 200, ""},
      {R("/xml"), 200, "<dreamlo><leaderboard></leaderboard></dreamlo>"},
      {R("/pipe-get/a"), 200, ""},
      {R("/json-asc/3"), 200, kEmptyJson}}},
    {"OneEntryIsAnObjectInEveryFormat",
     {ok("/add/bob/10/5/hi"),
      {R("/json"), 200,
       R"({"dreamlo":{"leaderboard":{"entry":{"name":"bob","score":"10","seconds":"5","text":"hi","date":"1/1/2026 12:00:00 AM"}}}})"},
      {R("/pipe"), 200, "bob|10|5|hi|1/1/2026 12:00:00 AM\n"},
      {R("/xml"), 200,
       "<dreamlo><leaderboard><entry><name>bob</name><score>10</score><seconds>5</"
       "seconds><text>hi</text>"
       "<date>1/1/2026 12:00:00 AM</date></entry></leaderboard></dreamlo>"},
      {R("/pipe-get/bob"), 200, "bob|10|5|hi|1/1/2026 12:00:00 AM\n"},
      {R("/pipe-get/bo"), 200, ""}}},
    {"AddWithoutSecondsOrText",
     {ok("/add/bob/7"),
      ok("/add/al/3/9"),
      {R("/pipe"), 200, "bob|7|0||" + date(0) + "\nal|3|9||" + date(1) + "\n"}}},
    {"ManyEntriesHighestFirstTiesEarlierFirst",
     withFour({{R("/json"), 200, board("[" + B + "," + C + "," + D + "," + A + "]")},
               {R("/pipe"), 200,
                "b|30|1|tb|" + date(1) + "\nc|20|3|tc|" + date(2) + "\nd|20|2|td|" + date(3) +
                    "\na|10|4|ta|" + date(0) + "\n"},
               {R("/xml"), 200,
                "<dreamlo><leaderboard><entry><name>b</name><score>30</score><seconds>1</"
                "seconds><text>tb</text>"
                "<date>" +
                    date(1) +
                    "</date></entry><entry><name>c</name><score>20</score><seconds>3</seconds>"
                    "<text>tc</text><date>" +
                    date(2) +
                    "</date></entry><entry><name>d</name><score>20</score>"
                    "<seconds>2</seconds><text>td</text><date>" +
                    date(3) +
                    "</date></entry><entry><name>a</name>"
                    "<score>10</score><seconds>4</seconds><text>ta</text><date>" +
                    date(0) + "</date></entry></leaderboard></dreamlo>"}})},
    {"EveryOrderAndItsReverse",
     withFour({{R("/json-asc"), 200, board("[" + A + "," + D + "," + C + "," + B + "]")},
               {R("/json-seconds"), 200, board("[" + A + "," + C + "," + D + "," + B + "]")},
               {R("/json-seconds-asc"), 200, board("[" + B + "," + D + "," + C + "," + A + "]")},
               {R("/json-date"), 200, board("[" + D + "," + C + "," + B + "," + A + "]")},
               {R("/json-date-asc"), 200, board("[" + A + "," + B + "," + C + "," + D + "]")},
               {R("/pipe-asc/1"), 200, "a|10|4|ta|" + date(0) + "\n"},
               {R("/xml-date/1"), 200,
                "<dreamlo><leaderboard><entry><name>d</name><score>20</score><seconds>2</"
                "seconds><text>td</text>"
                "<date>" +
                    date(3) + "</date></entry></leaderboard></dreamlo>"}})},
    {"CountAndStartCount",
     withFour({{R("/json/2"), 200, board("[" + B + "," + C + "]")},
               {R("/json/1"), 200, board(B)},
               {R("/json/1/2"), 200, board("[" + C + "," + D + "]")},
               {R("/json/3/10"), 200, board(A)},
               {R("/json/4/10"), 200, kEmptyJson},
               {R("/json/0"), 200, kEmptyJson},
               {R("/json/0/0"), 200, kEmptyJson},
               {R("/json-asc/1/1"), 200, board(D)},
               {R("/pipe/2/1"), 200, "d|20|2|td|" + date(3) + "\n"},
               {R("/json/"), 200, board("[" + B + "," + C + "," + D + "," + A + "]")}})},
    {"SameNameKeepsTheHigherScore",
     {ok("/add/bob/10/1/first"),
      ok("/add/bob/5/2/second"),
      {R("/pipe"), 200, "bob|10|1|first|" + date(0) + "\n"},
      ok("/add/bob/10/3/third"),
      {R("/pipe"), 200, "bob|10|1|first|" + date(0) + "\n"},
      ok("/add/bob/12/4/fourth"),
      {R("/pipe"), 200, "bob|12|4|fourth|" + date(3) + "\n"}}},
    {"DeleteRemovesOneEntry",
     {ok("/add/a/1"),
      ok("/add/b/2"),
      ok("/delete/a"),
      {R("/json"), 200, board(entry("b", "2", "0", "", 1))},
      ok("/delete/a"),
      ok("/delete/nobody"),
      ok("/add/a/0"),
      {R("/pipe"), 200, "b|2|0||" + date(1) + "\na|0|0||" + date(2) + "\n"}}},
    {"ClearEmptiesTheBoard",
     {ok("/add/a/1"),
      ok("/add/b/2"),
      ok("/clear"),
      {R("/json"), 200, kEmptyJson},
      ok("/clear"),
      ok("/add/c/3"),
      {R("/pipe"), 200, "c|3|0||" + date(2) + "\n"}}},
    {"TheLowestEntriesGoPastTheLimit",
     {ok("/add/a/50"),
      ok("/add/b/10"),
      ok("/add/c/40"),
      ok("/add/d/10"),
      ok("/add/e/30"),
      ok("/add/f/20"),
      {R("/pipe"), 200,
       "a|50|0||" + date(0) + "\nc|40|0||" + date(2) + "\ne|30|0||" + date(4) + "\nf|20|0||" +
           date(5) + "\nb|10|0||" + date(1) + "\n"},
      ok("/add/g/5"),
      {R("/pipe-get/g"), 200, ""},
      {R("/pipe/4/1"), 200, "b|10|0||" + date(1) + "\n"}}},
    {"UnknownOrWrongCodesTouchNothing",
     {{"/lb/Tq3vX9aLmK2pR7sW4yZ1bC6dE8fG0hJ5nP3qS7uV9wXz/add/a/1", 404, "no such board\n"},
      {"/lb/Tq3vX9aLmK2pR7sW4yZ1bC6dE8fG0hJ5nP3qS7uV9wXz/clear", 404, "no such board\n"},
      {"/lb/5f2a9c0e7b3d14a6c8e0f2b5/json", 404, "no such board\n"},
      {"/lb/5f2a9c0e7b3d14a6c8e0f2b/json", 404, "no such board\n"},
      {"/lb/5F2A9C0E7B3D14A6C8E0F2B4/json", 404, "no such board\n"},
      {"/lb/Tq3vX9aLmK2pR7sW4yZ1bC6dE8fG0hJ5nP3qS7uV9wX/add/a/1", 404, "no such board\n"},
      {W("/json"), 404, "no such request\n"},
      {R("/add/a/1"), 404, "no such request\n"},
      {R("/clear"), 404, "no such request\n"},
      {R("/jsonx"), 404, "no such request\n"},
      {R("/json-asc-date"), 404, "no such request\n"},
      {"/lb", 404, "no such request\n"},
      {"/nothing/here", 404, "no such request\n"},
      {"/", 200, "skidline-board\n"},
      {R("/json"), 200, kEmptyJson}}},
    {"BadNamesScoresAndShapesStoreNothing",
     {{W("/add//10"), 400, "name is empty\n"},
      {W("/add/a*b/10"), 400, "name may not hold '*'\n"},
      {W("/add/a%2Fb/10"), 400, "name may not hold '/'\n"},
      {W("/add/a%7Cb/10"), 400, "name may not hold '|'\n"},
      {W("/add/a|b/10"), 400, "name may not hold '|'\n"},
      {W("/add/" + k64 + "n/10"), 400, "name is longer than 64 bytes\n"},
      {W("/add/a%0Ab/10"), 400, "name may not hold control characters\n"},
      {W("/add/a%FFb/10"), 400, "name is not UTF-8\n"},
      {W("/add/a%C3/10"), 400, "name is not UTF-8\n"},
      {W("/add/a%zzb/10"), 400, "name has a broken percent escape\n"},
      {W("/add/ab%4/10"), 400, "name has a broken percent escape\n"},
      {W("/add/a/-1"), 400, "score must be a whole number from 0 to 2147483647\n"},
      {W("/add/a/1.5"), 400, "score must be a whole number from 0 to 2147483647\n"},
      {W("/add/a/+1"), 400, "score must be a whole number from 0 to 2147483647\n"},
      {W("/add/a/2147483648"), 400, "score must be a whole number from 0 to 2147483647\n"},
      {W("/add/a/99999999999"), 400, "score must be a whole number from 0 to 2147483647\n"},
      {W("/add/a/ten"), 400, "score must be a whole number from 0 to 2147483647\n"},
      {W("/add/a/"), 400, "add takes a name, a score and at most seconds and a text\n"},
      {W("/add/a/1/x"), 400, "seconds must be a whole number from 0 to 2147483647\n"},
      {W("/add/a/1/1/t*"), 400, "text may not hold '*'\n"},
      {W("/add/a/1/1/t/more"), 400, "add takes a name, a score and at most seconds and a text\n"},
      {W("/delete"), 400, "delete takes exactly a name\n"},
      {W("/delete/a/b"), 400, "delete takes exactly a name\n"},
      {R("/pipe-get"), 400, "pipe-get takes exactly a name\n"},
      {R("/json/1/2/3"), 400, "a list takes at most a start and a count\n"},
      {R("/json/-1"), 400, "start and count must be whole numbers from 0 to 1000000000\n"},
      {R("/json"), 200, kEmptyJson},
      ok("/add/" + k64 + "/2147483647/2147483647/" + k64),
      {R("/pipe"), 200, k64 + "|2147483647|2147483647|" + k64 + "|" + date(0) + "\n"}}},
    {"NamesArePercentDecodedOnce",
     {ok("/add/Zo%C3%AB/5"),
      ok("/add/two%20words/4/0/a%20b"),
      ok("/add/100%2525/3"),
      ok("/add/say%22hi%22/2"),
      ok("/add/%3Cb%3E%26/1/0/%5C"),
      {R("/pipe-get/Zo%C3%AB"), 200, "Zoë|5|0||" + date(0) + "\n"},
      {R("/pipe-get/100%2525"), 200, "100%25|3|0||" + date(2) + "\n"},
      {R("/json/1/4"), 200,
       board("[" + entry("two words", "4", "0", "a b", 1) + "," + entry("100%25", "3", "0", "", 2) +
             "," + entry(R"(say\"hi\")", "2", "0", "", 3) + "," +
             entry("<b>&", "1", "0", R"(\\)", 4) + "]")},
      {R("/xml/4/1"), 200,
       "<dreamlo><leaderboard><entry><name>&lt;b&gt;&amp;</name><score>1</score><seconds>0</"
       "seconds>"
       "<text>\\</text><date>" +
           date(4) + "</date></entry></leaderboard></dreamlo>"},
      ok("/delete/Zo%C3%AB"),
      {R("/pipe-get/Zo%C3%AB"), 200, ""}}},
    {"TheGamesRenameChain",
     {ok("/add/4821937465/120/1/player4821937465"),
      ok("/add/1234567890/200/1/rival"),
      ok("/delete/4821937465"),
      ok("/add/4821937465/150/1/Speedy"),
      {R("/json"), 200,
       board("[" + entry("1234567890", "200", "1", "rival", 1) + "," +
             entry("4821937465", "150", "1", "Speedy", 2) + "]")}}},
};

using Param = std::tuple<std::string, ProtocolCase>;

// GoogleTest makes a new object for each test, so folder, store, server and adds_ start afresh,
// while the static redis_ lasts for the whole suite.
class BoardProtocol : public ::testing::TestWithParam<Param> {
  protected:
    static void TearDownTestSuite() { redis_.reset(); }

    void SetUp() override {
        const std::string& kind = std::get<0>(GetParam());
        if (kind == "redis") {
            // Started at the first Redis case and then shared. If it failed to start, the object
            // stays, so later Redis cases skip without trying again.
            if (!redis_) redis_ = std::make_unique<RedisProcess>();
            if (!redis_->running())
                GTEST_SKIP() << "no redis-server for the Redis store: " << redis_->failure();
            // The shared Redis still holds the last case's entries, and the cases expect an empty
            // board. SQLite needs no such step, as each case gets a folder of its own.
            ASSERT_TRUE(redis_->flush());
            store_ =
                std::make_unique<board::RedisStore>("127.0.0.1", redis_->port(), kBoardLimit, 4);
        } else {
            folder_ = std::make_unique<ScratchFolder>("board");
            store_ =
                std::make_unique<board::SqliteStore>(*folder_ / "board.sqlite", kBoardLimit, 4);
        }
        board::ServerOptions options;
        options.threads = 4;
        // The increment comes after the value is used, so the first add is dated exactly at the
        // start of 2026. The lambda holds this, so the server must not outlive the fixture.
        options.clock = [this] { return kNewYear2026 + 61 * adds_++; };
        board_ = std::make_unique<RunningBoard>(*store_, options);
        ASSERT_TRUE(board_->running());
    }

    void TearDown() override {
        // The server was given a reference to the store, so it goes first. After a skip in SetUp
        // both pointers are null and the resets do nothing.
        board_.reset();
        store_.reset();
    }

    static inline std::unique_ptr<RedisProcess> redis_;
    std::unique_ptr<ScratchFolder> folder_;
    std::unique_ptr<board::BoardStore> store_;
    std::unique_ptr<RunningBoard> board_;
    // Atomic because the clock runs on the server's side, which has four threads.
    std::atomic<int64_t> adds_{0};
};

TEST_P(BoardProtocol, AnswersEveryStepAsTheProtocolSays) {
    const ProtocolCase& protocolCase = std::get<1>(GetParam());
    for (size_t i = 0; i < protocolCase.steps.size(); ++i) {
        const Step& step = protocolCase.steps[i];
        // Names the failing step, counted from 1. The checks below do not stop the test, so after
        // one wrong answer later steps may fail only as a consequence.
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + step.path);
        Answer answer = board_->get(step.path);
        EXPECT_EQ(answer.status, step.status);
        EXPECT_EQ(answer.body, step.body);
    }
}

// Combine pairs both stores with every case, so a case added to kCases runs against each store
// with no further change.
INSTANTIATE_TEST_SUITE_P(Stores, BoardProtocol,
                         ::testing::Combine(::testing::Values("sqlite", "redis"),
                                            ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             // Gives names such as sqlite_ClearEmptiesTheBoard, which a test
                             // filter can pick by store or by case.
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace skidline::testing
