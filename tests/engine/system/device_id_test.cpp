/*
 * Checks the device ID, which is the start of a SHA-256 digest over a fixed prefix and the
 * machine's identifier. The identifier comes from the first file in a list that holds one, with
 * the blanks around it dropped. Most tests write their own files; the last reads the real ones of
 * the machine it runs on.
 */
#include "engine/system/device_id.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_folder.h"

using skidline::engine::deviceId;
using skidline::testing::ScratchFolder;

namespace {

constexpr const char* kMachineId = "3d1219c7c4c5404aaa1f6d2a48adfda4";
// The first 32 hex digits of SHA-256("skidline:3d1219c7c4c5404aaa1f6d2a48adfda4"), from
// `printf 'skidline:3d12...' | sha256sum`.
constexpr const char* kExpectedDeviceId = "88343d1d6de02a4266939ec51b932264";

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// An empty string passes too, so callers check the length as well.
bool isLowerHex(const std::string& s) {
    return s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceId, IsTheGamesOwnDigestOfTheMachineIdentifier) {
    ScratchFolder folder;
    write(folder / "machine-id", std::string(kMachineId) + "\n");
    auto id = deviceId({folder / "machine-id"});
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, kExpectedDeviceId);
    EXPECT_EQ(id->size(), 32u);
    EXPECT_TRUE(isLowerHex(*id));
    EXPECT_EQ(id->find(kMachineId), std::string::npos);
}

TEST(DeviceId, BlanksAroundTheIdentifierDoNotChangeIt) {
    ScratchFolder folder;
    write(folder / "machine-id", std::string("  ") + kMachineId + " \r\n\n");
    EXPECT_EQ(deviceId({folder / "machine-id"}), kExpectedDeviceId);
}

// The missing and the blank file are passed over. Had the third file been used or mixed in, the
// digest would differ.
TEST(DeviceId, TriesTheFilesInOrder) {
    ScratchFolder folder;
    write(folder / "blank", " \n");
    write(folder / "second", kMachineId);
    write(folder / "third", "something else");
    EXPECT_EQ(deviceId({folder / "missing", folder / "blank", folder / "second", folder / "third"}),
              kExpectedDeviceId);
}

TEST(DeviceId, NothingWhenNoIdentifierCanBeRead) {
    ScratchFolder folder;
    write(folder / "empty", "");
    // The last entry is a folder, which must count as unreadable and not as an error.
    EXPECT_FALSE(deviceId({folder / "missing", folder / "empty", folder.path()}));
    EXPECT_FALSE(deviceId({}));
}

TEST(DeviceId, OnThisMachineIsStableAndHidesTheRawIdentifier) {
    auto first = deviceId();
    auto second = deviceId();
    // Compares the optionals, so two empty results are equal as well.
    EXPECT_EQ(first, second);
    if (!first) GTEST_SKIP() << "this machine has no identifier";
    EXPECT_EQ(first->size(), 32u);
    EXPECT_TRUE(isLowerHex(*first));
    for (const auto& file : skidline::engine::machineIdFiles()) {
        std::ifstream in(file);
        std::string raw;
        // Reading a word fails for a missing or blank file, which is then skipped.
        if (in >> raw) {
            EXPECT_NE(*first, raw);
        }
    }
}

}  // namespace
