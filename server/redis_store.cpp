/*
 * Stores boards in Redis through a pool of synchronous hiredis connections. A call leases a
 * connection, sends plain commands or one Lua script, and turns the reply into entries or a yes or
 * no. Adding, removing and clearing run as scripts, which keep each entry's hash and its three
 * sorted sets in step. The set members are built here in C++ and also saved in the hash, so a
 * later script can find and remove exactly those members. Failures surface as StoreError, and a
 * lost connection is opened again by the next command that uses it.
 */
#include "redis_store.h"

#include <fmt/format.h>
#include <hiredis/hiredis.h>

#include <sys/time.h>
#include <algorithm>

namespace skidline::board {

namespace {

// Five seconds, used for connecting and again for each later read or write.
constexpr timeval kTimeout{5, 0};

// Removes one entry from its hash and its three orders.
constexpr const char* kDropEntry = R"lua(
local function drop(p, name)
  local key = p .. 'e:' .. name
  local m = redis.call('HMGET', key, 'ms', 'mt', 'md')
  if m[1] then redis.call('ZREM', p .. 'score', m[1]) end
  if m[2] then redis.call('ZREM', p .. 'seconds', m[2]) end
  if m[3] then redis.call('ZREM', p .. 'date', m[3]) end
  redis.call('DEL', key)
end
)lua";

// ARGV: prefix, name, score, seconds, text, date, the three members, the board's limit.
constexpr const char* kAdd = R"lua(
local p = ARGV[1]
local key = p .. 'e:' .. ARGV[2]
local old = redis.call('HGET', key, 'score')
if old and tonumber(old) >= tonumber(ARGV[3]) then return 0 end
if old then drop(p, ARGV[2]) end
redis.call('HSET', key, 'name', ARGV[2], 'score', ARGV[3], 'seconds', ARGV[4], 'text', ARGV[5],
           'date', ARGV[6], 'ms', ARGV[7], 'mt', ARGV[8], 'md', ARGV[9])
redis.call('ZADD', p .. 'score', 0, ARGV[7])
redis.call('ZADD', p .. 'seconds', 0, ARGV[8])
redis.call('ZADD', p .. 'date', 0, ARGV[9])
local over = redis.call('ZCARD', p .. 'score') - tonumber(ARGV[10])
if over > 0 then
  for _, m in ipairs(redis.call('ZRANGE', p .. 'score', 0, over - 1)) do drop(p, string.sub(m, 17)) end
end
return 1
)lua";

// ARGV: prefix, name.
constexpr const char* kRemove = "drop(ARGV[1], ARGV[2]) return 1";

// ARGV: prefix.
constexpr const char* kClear = R"lua(
local p = ARGV[1]
for _, m in ipairs(redis.call('ZRANGE', p .. 'score', 0, -1)) do redis.call('DEL', p .. 'e:' .. string.sub(m, 17)) end
redis.call('DEL', p .. 'score', p .. 'seconds', p .. 'date')
return 1
)lua";

// ARGV: prefix, order, "1" for from last to first, first and last index. Answers five
// fields an entry.
constexpr const char* kList = R"lua(
local p = ARGV[1]
local range = ARGV[3] == '1' and 'ZREVRANGE' or 'ZRANGE'
local out = {}
for _, m in ipairs(redis.call(range, p .. ARGV[2], ARGV[4], ARGV[5])) do
  local e = redis.call('HMGET', p .. 'e:' .. string.sub(m, 17), 'name', 'score', 'seconds', 'text', 'date')
  for i = 1, 5 do out[#out + 1] = e[i] or '' end
end
return out
)lua";

// For a board "ab" this gives "sl:{ab}:", to which the scripts add "score" or "e:bob".
std::string boardPrefix(const std::string& board) {
    return "sl:{" + board + "}:";
}

// The members' fixed-width prefixes (16 hex digits) make bytewise order the orders of entry.h.
std::string hex8(int64_t value) {
    // The padding makes text order match number order: 9 and 16 become "00000009" and "00000010",
    // where plain "10" would sort before "9". Clamping before the cast keeps values outside 32
    // bits at the ends of the range instead of wrapping.
    return fmt::format("{:08x}", static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 0xffffffff)));
}
// The date is inverted so that, read from last to first, equal scores show the earlier date first.
// Score 500, date 1000 and name "bob" give "000001f4" + "fffffc17" + "bob". The scripts get the
// name back with string.sub(m, 17), so the prefix must stay 16 characters long.
std::string scoreMember(const Entry& e) {
    return hex8(e.score) + hex8(0xffffffff - e.date) + e.name;
}
std::string secondsMember(const Entry& e) {
    return hex8(e.seconds) + hex8(0xffffffff - e.date) + e.name;
}
// The leading zeros do not affect the order; they bring the prefix to the 16 characters that kList
// skips in all three sets. The date is not inverted, so the newest comes last and a reversed read
// starts with it.
std::string dateMember(const Entry& e) {
    return hex8(0) + hex8(e.date) + e.name;
}

// Empty, non-numeric or out-of-range text counts as 0, so one odd field does not fail a whole
// list.
int64_t toNumber(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Copies by length, so the result outlives the reply and may contain zero bytes.
std::string replyText(const redisReply* reply) {
    return std::string(reply->str, reply->len);
}

}  // namespace

// One hiredis context, opened on first use. context_ is either null or connected without a known
// connection error; whatever breaks it goes through drop(), which resets it to null.
class RedisStore::Connection {
  public:
    Connection(const std::string& host, int port) : host_(host), port_(port) {}
    ~Connection() { drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One command; an error reply or a lost connection is a StoreError.
    Reply command(const std::vector<std::string>& args) {
        if (!context_) connect();
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const auto& a : args) {
            // These pointers refer to the strings in args, which live until the call returns.
            // Sending lengths beside them lets names and texts hold spaces or zero bytes.
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        Reply reply(static_cast<redisReply*>(redisCommandArgv(
            context_, static_cast<int>(args.size()), argv.data(), lengths.data())));
        if (!reply) {
            // Copied first, because drop() frees the context that holds the text. The failed
            // command is not sent again: it may or may not have taken effect.
            std::string message = context_->errstr;
            drop();  // the next call connects afresh
            throw StoreError(fmt::format("redis at {}:{}: {}", host_, port_, message));
        }
        // An error reply leaves the connection usable, so the context is kept.
        if (reply->type == REDIS_REPLY_ERROR)
            throw StoreError(
                fmt::format("redis at {}:{}: {}", host_, port_, replyText(reply.get())));
        return reply;
    }

    // Puts the drop function in front of the body, as every script is sent as one piece of Lua.
    // The "0" declares no KEYS, so the arguments arrive as ARGV[1] onwards, starting with the
    // board's prefix.
    Reply script(const char* body, std::vector<std::string> args) {
        args.insert(args.begin(), {"EVAL", std::string(kDropEntry) + body, "0"});
        return command(args);
    }

  private:
    void connect() {
        context_ = redisConnectWithTimeout(host_.c_str(), port_, kTimeout);
        // hiredis returns null when it cannot allocate, and otherwise a context with err set,
        // which still has to be freed.
        if (!context_ || context_->err) {
            std::string message = context_ ? context_->errstr : "out of memory";
            drop();
            throw StoreError(fmt::format("cannot reach redis at {}:{}: {}", host_, port_, message));
        }
        redisSetTimeout(context_, kTimeout);
    }
    void drop() {
        if (context_) redisFree(context_);
        context_ = nullptr;
    }

    std::string host_;
    int port_;
    redisContext* context_ = nullptr;
};

RedisStore::RedisStore(std::string host, int port, size_t maxEntries, size_t connections)
    : host_(std::move(host)), port_(port), maxEntries_(maxEntries) {
    // Keeps at least one connection even if 0 is asked for. No socket is opened here.
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i)
        pool_.add(std::make_unique<Connection>(host_, port_));
}

// Defined here because the header only declares Connection, and destroying the pool's connections
// needs the whole type.
RedisStore::~RedisStore() = default;

NewBoard RedisStore::addBoard(const std::string& board, const std::string& writer) {
    // Two keys in two hash slots, so no script: claim each with NX and give back on a clash.
    Lease redis(pool_);
    std::string boardKey = boardPrefix(board) + "board", writerKey = "sl:writer:" + writer;
    // SET with NX answers nil if the key exists. An existing key is fine when it holds the same
    // partner, so a call cut off between the two claims is completed by repeating it: the board
    // key is found, the writer key is set, and the answer is Made.
    bool madeBoard = redis->command({"SET", boardKey, writer, "NX"})->type != REDIS_REPLY_NIL;
    if (!madeBoard && replyText(redis->command({"GET", boardKey}).get()) != writer)
        return NewBoard::Conflict;
    bool madeWriter = redis->command({"SET", writerKey, board, "NX"})->type != REDIS_REPLY_NIL;
    if (!madeWriter && replyText(redis->command({"GET", writerKey}).get()) != board) {
        // Gives back only a claim made by this call; an older board key stays.
        if (madeBoard) redis->command({"DEL", boardKey});
        return NewBoard::Conflict;
    }
    return madeBoard || madeWriter ? NewBoard::Made : NewBoard::AlreadyThere;
}

std::optional<std::string> RedisStore::boardOfWriter(const std::string& writer) {
    Lease redis(pool_);
    Reply reply = redis->command({"GET", "sl:writer:" + writer});
    if (reply->type != REDIS_REPLY_STRING) return std::nullopt;
    return replyText(reply.get());
}

bool RedisStore::hasBoard(const std::string& board) {
    Lease redis(pool_);
    return redis->command({"EXISTS", boardPrefix(board) + "board"})->integer == 1;
}

// An equal or lower score changes nothing, so the kept entry keeps its date. For a higher one the
// script drops the old entry first, as its members contain the old score and date and would
// otherwise remain beside the new ones. Then it trims: with a limit of 3 and 4 entries, `over` is
// 1 and the lowest goes, which may be the one just added.
void RedisStore::add(const std::string& board, const Entry& entry) {
    Lease redis(pool_);
    redis->script(kAdd, {boardPrefix(board), entry.name, std::to_string(entry.score),
                         std::to_string(entry.seconds), entry.text, std::to_string(entry.date),
                         scoreMember(entry), secondsMember(entry), dateMember(entry),
                         std::to_string(maxEntries_)});
}

// An unknown name is no error: its hash has no members to remove, and deleting a missing key does
// nothing.
void RedisStore::remove(const std::string& board, const std::string& name) {
    Lease redis(pool_);
    redis->script(kRemove, {boardPrefix(board), name});
}

// Finds the entry hashes through the score set, so that set is deleted after them. The board key
// and writer key stay, and the board's codes keep working.
void RedisStore::clear(const std::string& board) {
    Lease redis(pool_);
    redis->script(kClear, {boardPrefix(board)});
}

std::vector<Entry> RedisStore::list(const std::string& board, Order order, Page page) {
    // Must come before the last index is worked out: start 0 with count 0 would wrap below zero.
    if (page.count && *page.count == 0) return {};
    const char* set = order.key == SortKey::Score     ? "score"
                      : order.key == SortKey::Seconds ? "seconds"
                                                      : "date";
    // Redis ranges include both ends, so start 10 and count 5 ask for 10 to 14; -1 means the last
    // member.
    std::string last = page.count ? std::to_string(page.start + *page.count - 1) : "-1";
    Lease redis(pool_);
    Reply reply = redis->script(kList, {boardPrefix(board), set, order.ascending ? "0" : "1",
                                        std::to_string(page.start), last});
    std::vector<Entry> entries;
    for (size_t i = 0; i + 4 < reply->elements; i += 5) {
        auto field = [&](size_t k) { return replyText(reply->element[i + k]); };
        if (field(0).empty()) continue;  // an order member without its hash: not an entry
        entries.push_back(
            Entry{field(0), toNumber(field(1)), toNumber(field(2)), field(3), toNumber(field(4))});
    }
    return entries;
}

std::optional<Entry> RedisStore::find(const std::string& board, const std::string& name) {
    Lease redis(pool_);
    Reply reply = redis->command(
        {"HMGET", boardPrefix(board) + "e:" + name, "name", "score", "seconds", "text", "date"});
    // HMGET answers five elements even for a missing key, each nil, so the name's type tells
    // whether the entry exists.
    if (reply->elements != 5 || reply->element[0]->type != REDIS_REPLY_STRING) return std::nullopt;
    auto field = [&](size_t k) {
        return reply->element[k]->type == REDIS_REPLY_STRING ? replyText(reply->element[k])
                                                             : std::string();
    };
    return Entry{field(0), toNumber(field(1)), toNumber(field(2)), field(3), toNumber(field(4))};
}

}  // namespace skidline::board
