// The web client as the game uses it: a service of a real engine, answering between frames.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/headless_fixture.h"
#include "engine/web/web_client.h"
#include "local_server.h"

namespace skidline::engine {
namespace {

class WebClientInTheEngine : public HeadlessFixture {
  protected:
    WebClientInTheEngine() { updates = engine->addService(client); }

    // Frames with a short real pause, so the server's thread gets its turn; bounded so a
    // broken client cannot hang the test.
    template <typename Condition>
    bool stepUntil(Condition done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            engine->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    skidline::testing::LocalServer server;
    WebClient client;
    Subscription updates;  // the client's polling, once a frame
};

TEST_F(WebClientInTheEngine, AnswersArriveOnTheGameThreadWhileFramesRunOn) {
    std::optional<WebResponse> answer;
    std::thread::id answeredOn;
    long answeredInFrame = 0;
    client.get(server.url("/hold"), [&](const WebResponse& r) {
        answer = r;
        answeredOn = std::this_thread::get_id();
        answeredInFrame = engine->frameCount();
    });
    ASSERT_TRUE(stepUntil([&] { return server.heldNow() == 1; }));
    long framesBefore = engine->frameCount();
    runFrames(60);  // a second of play while the server keeps the answer
    EXPECT_EQ(engine->frameCount(), framesBefore + 60);
    EXPECT_FALSE(answer);

    server.release();
    ASSERT_TRUE(stepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->text, "held");
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_GT(answeredInFrame, framesBefore + 60);
}

}  // namespace
}  // namespace skidline::engine
