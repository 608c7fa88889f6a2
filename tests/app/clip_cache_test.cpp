// The clip cache: a clip comes back exactly for the same score, and never for a changed score
// or a damaged file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/clip_cache.h"
#include "platform/engine/core/stable_hash.h"

namespace {

// Runs the clip cache against a real folder in the system's temporary directory, named from the
// run's seed and the test's name so that tests do not share files. Each test stores the fixture's
// small clip, then changes the score or the file on disk and checks whether the cache still finds
// it. The folder is declared before the cache because the cache is built from it. Listing the
// files throws if the folder does not exist, so tests call it only after a store.
class ClipCacheTest : public ::testing::Test {
 protected:
  ClipCacheTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("quibzy-clips-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        cache_(folder_) {
    // Clears what an interrupted run with the same name left behind; the test of refused names
    // also relies on starting without a folder.
    std::filesystem::remove_all(folder_);
    clip_.name = "splat3";
    clip_.channels = 2;
    // Three stereo frames, including both 16-bit extremes, so clamping or a lost sign would show.
    clip_.samples = {1, -2, 3, -4, 32767, -32768};
  }
  ~ClipCacheTest() override { std::filesystem::remove_all(folder_); }
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      files.push_back(e.path());
    return files;
  }

  std::filesystem::path folder_;
  app::ClipCache cache_;
  engine::AudioClip clip_;
};

TEST_F(ClipCacheTest, GivesBackTheSameSamplesForTheSameScoreOnly) {
  EXPECT_FALSE(cache_.Find("splat3", "score a"));
  cache_.Store("splat3", "score a", clip_);
  const auto found = cache_.Find("splat3", "score a");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->samples, clip_.samples);
  EXPECT_EQ(found->channels, 2);
  EXPECT_EQ(found->sampleRate, 44100);
  EXPECT_FALSE(cache_.Find("splat3", "score b")) << "a changed score renders again";
  cache_.Store("splat3", "score b", clip_);
  EXPECT_EQ(Files().size(), 1u) << "the clip of the old score is dropped";
}

TEST_F(ClipCacheTest, AClipKeyedOnTheScoreAloneIsAMiss) {
  // Where a cache that knew no synthesiser version kept this clip: an older synthesiser's.
  cache_.Store("splat3", "score", clip_);
  ASSERT_EQ(Files().size(), 1u);
  // Sixteen hex digits, zero-padded, and the terminating null.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(engine::StableHash("score")));
  const auto unversioned = folder_ / ("splat3-" + std::string(hash) + ".clip");
  // If the two names were equal, the rename would change nothing and the miss below would prove
  // nothing.
  ASSERT_NE(Files().front(), unversioned) << "the key carries the synthesiser's version";
  std::filesystem::rename(Files().front(), unversioned);
  EXPECT_FALSE(cache_.Find("splat3", "score"));
}

TEST_F(ClipCacheTest, StoringAgainRemovesTheTemporaryOfAWriteThatWasKilled) {
  cache_.Store("splat3", "score", clip_);
  ASSERT_EQ(Files().size(), 1u);
  const auto file = Files().front();
  // With the finished file gone, the planted temporary is the only leftover, so the final listing
  // shows both that the clip was written again and that the temporary was removed.
  std::filesystem::remove(file);
  const auto temporary = folder_ / ("." + file.filename().string() + ".tmp-Ab12Cd");
  std::ofstream(temporary) << "half a clip";
  cache_.Store("splat3", "score", clip_);
  EXPECT_EQ(Files(), std::vector<std::filesystem::path>{file});
}

TEST_F(ClipCacheTest, ADamagedFileIsAMiss) {
  cache_.Store("splat3", "score", clip_);
  ASSERT_EQ(Files().size(), 1u);
  const auto file = Files().front();
  // One byte short is the smallest truncation, and it must already count as damage.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
  EXPECT_FALSE(cache_.Find("splat3", "score"));
  // The file is now 24 bytes, the text QBZCLIP1 and then sixteen 0xff bytes, and it must be
  // refused without a usable clip coming out of it.
  std::ofstream(file, std::ios::binary) << "QBZCLIP1" << std::string(16, '\xff');
  EXPECT_FALSE(cache_.Find("splat3", "score"));
}

TEST_F(ClipCacheTest, NamesThatCouldLeaveTheFolderAreNotCached) {
  cache_.Store("../escape", "score", clip_);
  // The refused name must not even create the cache's folder.
  EXPECT_FALSE(std::filesystem::exists(folder_));
  app::ClipCache off{{}};
  off.Store("splat3", "score", clip_);
  EXPECT_FALSE(off.Find("splat3", "score"));
}

}  // namespace
