/*
 * Parses a layout file into a Layout and rejects what it cannot understand. The path is read step
 * by step: the key present in a step picks its kind, and the matching reader checks the fields and
 * fills a LayoutStep. Walls and scenery follow. A small helper carries the place being read, so
 * that its errors name the file and the step or wall. Problems are raised as exceptions, so a
 * caller never gets a half-read layout.
 */
#include "trackgen/layout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace skidline::trackgen {
namespace {

using nlohmann::json;

// Holds the prefix for error messages, such as "track2.json step 4", next to the checks that use
// it. Errors raised by the JSON library itself, for instance on a wrong type in get, do not carry
// this prefix.
struct Reader {
    std::string where;

    // Declared noreturn so that functions such as turn may end in a call to it without a return
    // value.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(where + ": " + what);
    }

    // Every key of a step must be known, so a typo is an error rather than silently ignored.
    void onlyKeys(const json& step, const std::set<std::string>& allowed) const {
        for (auto& [key, value] : step.items())
            if (!allowed.contains(key)) fail("unknown field \"" + key + "\"");
    }

    double number(const json& step, const char* key, double fallback) const {
        // Tested first because reading a missing key with [] from a const JSON object is
        // undefined. A key that is present but not a number, null included, is an error and does
        // not fall back.
        if (!step.contains(key)) return fallback;
        if (!step[key].is_number()) fail(std::string("\"") + key + "\" must be a number");
        return step[key].get<double>();
    }

    PieceChoice piece(const json& value) const {
        PieceChoice p;
        // Both forms are accepted: a plain key, or an object that may add a size. Without a size,
        // width and height keep the defaults of PieceChoice.
        if (value.is_string()) {
            p.asset = value.get<std::string>();
        } else if (value.is_object() && value.contains("asset")) {
            p.asset = value["asset"].get<std::string>();
            if (value.contains("size")) {
                p.width = value["size"].at(0).get<int>();
                p.height = value["size"].at(1).get<int>();
            }
        } else {
            fail("a piece is a key or {\"asset\": key, \"size\": [w, h]}");
        }
        return p;
    }

    Turn turn(const json& step) const {
        // A missing turn becomes an empty string and fails just like a misspelt one, so the field
        // is required.
        std::string t = step.value("turn", "");
        if (t == "left") return Turn::Left;
        if (t == "right") return Turn::Right;
        fail("\"turn\" must be \"left\" or \"right\"");
    }

    // kindKey names the field that holds the asset, "piece" or "obstacle", so both kinds of step
    // share this code. The caller must have checked that the field exists.
    Placement placement(const json& step, const char* kindKey) const {
        Placement p;
        PieceChoice what = piece(step[kindKey]);
        p.asset = what.asset;
        p.width = what.width;
        p.height = what.height;
        p.along = number(step, "along", 0);
        p.lateral = number(step, "lateral", 0);
        p.rotation = number(step, "rotation", 0);
        return p;
    }
};

LayoutStep readStraight(const Reader& r, const json& s) {
    r.onlyKeys(s, {"straight", "pieces", "waypoints", "barriers", "align", "leave"});
    LayoutStep step;
    step.kind = LayoutStep::Kind::Straight;
    // Comparing JSON with a string is simply false for a number, so this test needs no type check
    // before it.
    if (s["straight"] == "fit") {
        step.fit = true;
    } else if (s["straight"].is_number()) {
        step.length = s["straight"].get<double>();
    } else {
        r.fail("\"straight\" is a length or \"fit\"");
    }
    // value returns a temporary, which the const reference keeps alive until the function ends.
    // The default of 0 makes a missing field mean no pieces.
    const json& pieces = s.value("pieces", json(0));
    if (pieces.is_number_integer()) {
        // A count is shorthand: 3 adds three plain 0_png pieces. A fraction such as 1.5 is neither
        // an integer nor a list and is rejected below.
        for (int i = 0; i < pieces.get<int>(); ++i) step.pieces.push_back({"0_png"});
    } else if (pieces.is_array()) {
        for (auto& p : pieces) step.pieces.push_back(r.piece(p));
    } else {
        r.fail("\"pieces\" is a count of 0_png or a list of pieces");
    }
    const json& waypoints = s.value("waypoints", json(0));
    if (waypoints.is_number_integer()) {
        int n = waypoints.get<int>();
        // Spreads n waypoints evenly and keeps both ends free: n = 3 gives 0.25, 0.5 and 0.75.
        // Fractions given as a list are taken as they stand.
        for (int i = 1; i <= n; ++i) step.waypointsAt.push_back(double(i) / (n + 1));
    } else if (waypoints.is_array()) {
        for (auto& f : waypoints) step.waypointsAt.push_back(f.get<double>());
    } else {
        r.fail("\"waypoints\" is a count or a list of fractions");
    }
    if (s.contains("barriers")) {
        const json& b = s["barriers"];
        r.onlyKeys(b, {"left", "right", "offset"});
        step.barriers.left = b.value("left", 0);
        step.barriers.right = b.value("right", 0);
        // Passing the current value as the fallback keeps the default of the struct in one place;
        // the barrier gap of a bend and the scenery distances are read the same way.
        step.barriers.offset = r.number(b, "offset", step.barriers.offset);
    }
    if (s.contains("leave")) {
        // A pair of start and end; at throws if either is missing.
        step.leaveStart = s["leave"].at(0).get<double>();
        step.leaveEnd = s["leave"].at(1).get<double>();
    }
    step.align = s.value("align", "spread");
    if (step.align != "spread" && step.align != "start" && step.align != "end")
        r.fail("\"align\" is \"spread\", \"start\" or \"end\"");
    return step;
}

LayoutStep readBend(const Reader& r, const json& s) {
    r.onlyKeys(s, {"bend", "turn", "legs", "with", "waypoints", "radius", "joints", "barriers",
                   "gap", "size"});
    LayoutStep step;
    step.kind = LayoutStep::Kind::Bend;
    step.bend.asset = s["bend"].get<std::string>();
    // Checked while the step is still known, so the message can name it. The extra pieces under
    // "with" must pass the same test.
    if (!isBendPiece(step.bend.asset)) r.fail(step.bend.asset + " is not a bend piece");
    if (s.contains("size")) {
        step.bend.width = s["size"].at(0).get<int>();
        step.bend.height = s["size"].at(1).get<int>();
    }
    step.turn = r.turn(s);
    step.legs = s.value("legs", true);
    if (s.contains("with")) {
        for (auto& w : s["with"]) {
            step.with.push_back(r.piece(w));
            if (!isBendPiece(step.with.back().asset)) r.fail("\"with\" takes bend pieces");
        }
    }
    if (s.contains("waypoints")) {
        // Created before the loop so that an empty list differs from a missing field: "waypoints":
        // [] leaves a list with no angles, while no field leaves the optional unset.
        step.waypointAngles.emplace();
        for (auto& a : s["waypoints"]) step.waypointAngles->push_back(a.get<double>());
    }
    step.waypointRadius = r.number(s, "radius", 0);
    step.waypointJoints = s.value("joints", false);
    step.bendBarriers = s.value("barriers", 0);
    step.barrierGap = r.number(s, "gap", step.barrierGap);
    return step;
}

// The first kind key found decides. A step with two of them is still refused, because the onlyKeys
// check of the chosen kind does not allow the other one.
LayoutStep readStep(const Reader& r, const json& s) {
    if (!s.is_object()) r.fail("a step is an object");
    if (s.contains("straight")) return readStraight(r, s);
    if (s.contains("bend")) return readBend(r, s);
    LayoutStep step;
    if (s.contains("kink")) {
        r.onlyKeys(s, {"kink", "joint"});
        step.kind = LayoutStep::Kind::Kink;
        // The kind key also holds the value: {"kink": 15} is a kink with an angle of 15. A
        // waypoint step gives its lateral offset the same way.
        step.angle = r.number(s, "kink", 0);
        step.joint = s.value("joint", false);
    } else if (s.contains("waypoint")) {
        r.onlyKeys(s, {"waypoint"});
        step.kind = LayoutStep::Kind::Waypoint;
        step.lateral = r.number(s, "waypoint", 0);
    } else if (s.contains("piece")) {
        r.onlyKeys(s, {"piece", "along", "lateral", "rotation"});
        step.kind = LayoutStep::Kind::Piece;
        step.placement = r.placement(s, "piece");
    } else if (s.contains("obstacle")) {
        r.onlyKeys(s, {"obstacle", "along", "lateral", "rotation"});
        step.kind = LayoutStep::Kind::Obstacle;
        step.placement = r.placement(s, "obstacle");
    } else {
        r.fail("unknown step");
    }
    return step;
}

}  // namespace

Layout readLayout(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // The last two arguments turn exceptions off and allow comments in the file. Bad syntax
    // therefore yields a discarded value, which must be tested before doc is used.
    json doc = json::parse(in, nullptr, false, true);
    if (doc.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");

    Reader top{file.string()};
    // "comment" is accepted for the author's notes but never read.
    top.onlyKeys(doc, {"track", "path", "walls", "scenery", "comment"});
    Layout layout;
    layout.track = doc.value("track", 0);
    if (!doc.contains("path") || !doc["path"].is_array()) top.fail("no \"path\" list");
    int index = 0;
    for (auto& s : doc["path"]) {
        // Messages count steps from 1 while line counts from 0: the third step reports as "step 3"
        // and stores 2.
        Reader r{file.string() + " step " + std::to_string(index + 1)};
        LayoutStep step = readStep(r, s);
        step.line = index++;
        layout.path.push_back(std::move(step));
    }
    for (auto& w : doc.value("walls", json::array())) {
        // The number comes from the walls stored so far, which works because each wall is stored
        // before the next one is read.
        Reader r{file.string() + " wall " + std::to_string(layout.walls.size() + 1)};
        r.onlyKeys(w, {"at", "axis", "obstacle", "rotation"});
        if (!w.contains("at") || !w["at"].is_array() || w["at"].size() != 2)
            r.fail("a wall needs \"at\": [x, y]");
        Wall wall;
        wall.at = {w["at"][0].get<double>(), w["at"][1].get<double>()};
        wall.axis = r.number(w, "axis", 0);
        // An empty name stands for no obstacle; addWalls relies on that to tell a plain bar from a
        // placed object.
        wall.obstacle = w.value("obstacle", "");
        wall.rotation = r.number(w, "rotation", 0);
        layout.walls.push_back(wall);
    }
    if (doc.contains("scenery")) {
        const json& s = doc["scenery"];
        top.onlyKeys(s, {"seed", "nearest", "farthest", "box", "edges"});
        layout.scenery.edges = s.value("edges", false);
        // The typed default makes value return a 64-bit number, so large seeds are not cut to an
        // int.
        layout.scenery.seed = s.value("seed", std::uint64_t{1});
        layout.scenery.nearest = top.number(s, "nearest", layout.scenery.nearest);
        layout.scenery.farthest = top.number(s, "farthest", layout.scenery.farthest);
        // The box is given as [left, top]. Without it, both keep the defaults of the struct, as
        // does everything else when there is no scenery block.
        if (s.contains("box")) {
            layout.scenery.boxLeft = s["box"].at(0).get<double>();
            layout.scenery.boxTop = s["box"].at(1).get<double>();
        }
    }
    return layout;
}

}  // namespace skidline::trackgen
