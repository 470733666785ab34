// Saves a growing record over and over until it is killed. The storage tests kill it at
// random moments and check that the file it leaves always reads back whole. After its first
// save it writes one byte to stdout, so the test knows it is under way.
//
// The record holds "count" and "items", a list of exactly "count" numbers 0, 1, 2, ..., so a
// file that mixes two saves, or holds half of one, shows up as a mismatch.

#include "engine/storage/record_file.h"
#include "engine/system/log.h"

#include <unistd.h>

#include <cstdio>

using skidline::engine::Log;
using skidline::engine::RecordFile;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    Log log;
    RecordFile record(argv[1], log);
    record.load();
    auto items = record.get("items").value_or(nlohmann::json::array());
    if (!items.is_array()) items = nlohmann::json::array();
    for (bool first = true;; first = false) {
        items.push_back(items.size());
        record.set("items", items);
        record.set("count", items.size());
        record.set("padding", std::string(items.size() % 997, 'x'));
        if (!record.save()) return 1;
        if (first && ::write(STDOUT_FILENO, "s", 1) != 1) return 1;
    }
}
