/*
 * Checks velunor::workingFolder against the process's real current directory. Each test makes a
 * folder under a root of its own, changes into it and compares the answer, and the fixture puts
 * the starting directory back on teardown.
 */
#include "platform/WorkingFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class WorkingFolderTest : public testing::Test {
protected:
    void TearDown() override { fs::current_path(before_); }

    const fs::path before_ = fs::current_path();
    const fs::path root_ = fs::path(std::getenv("VELUNOR_TEST_TMP")) /
                           testing::UnitTest::GetInstance()->current_test_info()->name();
};

// Deeper than the first buffer, and deeper again than twice that: the whole path comes back.
TEST_F(WorkingFolderTest, LongFolderComesBackWhole) {
    fs::path folder = root_;
    for (int level = 0; level < 24; ++level) folder /= "Arbeitsmappe caf\xc3\xa9 \xe2\x82\xac " + std::to_string(level);
    ASSERT_GT(folder.string().size(), 512u);
    fs::create_directories(folder);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    EXPECT_EQ(velunor::workingFolder(), folder.string());
}

TEST_F(WorkingFolderTest, RemovedFolderIsEmpty) {
    const fs::path folder = root_ / "gone";
    fs::create_directories(folder);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    // The process now sits in a folder that no longer exists, and for that the expected answer is
    // an empty text.
    fs::remove(folder);
    EXPECT_EQ(velunor::workingFolder(), "");
}

}  // namespace
