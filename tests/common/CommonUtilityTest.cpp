/*
 * Checks the index drawing, null handling and scene-object helpers of CommonUtility. Two tables
 * drive the random draws from fixed seeds, so every run repeats the same numbers; each row pairs a
 * list and bounds with the range or the number of indices expected back. The other tests call the
 * helpers directly, first on null and plain values, then on objects in a live world, where a layer
 * name resolves only after PhysicsLayers has registered it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "common/CommonUtility.h"
#include "common/PhysicsLayers.h"
#include "tests/testkit/ErrorWatch.h"

namespace {

// The values 10 to 14 share nothing with the indices 0 to 4, so a helper that returned elements
// instead of indices would fail the range checks.
const std::vector<int> kFive{10, 11, 12, 13, 14};
const std::vector<int> kEmpty{};

// The upper bound max is exclusive, and a negative one stands for the element count; self may be
// null.
struct IndexCase {
    const char* name;
    const std::vector<int>* self;
    int min, max;
    int expectLo, expectHi;  // the answer lies in [expectLo, expectHi]
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name << ": " << c.min << " to " << c.max; }

class RandomIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(RandomIndex, AnswersInclusiveMinForUnusableBoundsAndDrawsOtherwise) {
    const auto& c = GetParam();
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int r = CommonUtility::GetRandomIndex(c.self, c.min, c.max, random);
        ASSERT_GE(r, c.expectLo);
        ASSERT_LE(r, c.expectHi);
        seen.insert(r);
    }
    // Together with the bounds above this makes the range exact: for 1 to 4 it wants 4 different
    // values, and where both ends are equal, one constant answer. With at most five candidates,
    // 200 draws leave practically no chance of missing one.
    EXPECT_EQ(static_cast<int>(seen.size()), c.expectHi - c.expectLo + 1) << "every index in range is drawn";
}

// Bounds that do not fit are not clamped: a max of 9 over five elements answers min, 1. The answer
// can therefore be an index the list does not have, such as 5 for five elements, or 2 for a null
// list.
INSTANTIATE_TEST_SUITE_P(Cases, RandomIndex,
                         ::testing::Values(IndexCase{"null", nullptr, 2, 5, 2, 2},
                                           IndexCase{"empty", &kEmpty, 0, 0, 0, 0},
                                           IndexCase{"max_beyond_count", &kFive, 1, 9, 1, 1},
                                           IndexCase{"count_not_above_min", &kFive, 5, 5, 5, 5},
                                           IndexCase{"negative_max_means_count", &kFive, 1, -1, 1, 4},
                                           IndexCase{"full_range", &kFive, 0, 5, 0, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// A count of 0 asks for every index in the range, not for none.
struct UniqueCase {
    const char* name;
    const std::vector<int>* self;
    int min, max, count;
    size_t expectedSize;
};

void PrintTo(const UniqueCase& c, std::ostream* os) {
    *os << c.name << ": " << c.count << " of " << c.min << " to " << c.max;
}

class RandomUnique : public ::testing::TestWithParam<UniqueCase> {};

TEST_P(RandomUnique, DrawsDistinctIndicesWithoutReplacement) {
    const auto& c = GetParam();
    engine::Random random(3);
    const auto result = CommonUtility::GetRandomMultipleIndexUnique(c.self, c.min, c.max, c.count, random);
    ASSERT_EQ(result.size(), c.expectedSize);
    const std::set<int> distinct(result.begin(), result.end());
    EXPECT_EQ(distinct.size(), result.size());
    for (int i : result) EXPECT_TRUE(i >= 0 && i < 5);
}

// Too large a count is cut to what exists, 9 becoming 5, but a max past the end (6 over five
// elements) gives an empty result.
INSTANTIATE_TEST_SUITE_P(Cases, RandomUnique,
                         ::testing::Values(UniqueCase{"permutation", &kFive, 0, 5, 0, 5},
                                           UniqueCase{"two", &kFive, 0, 5, 2, 2},
                                           UniqueCase{"more_than_count", &kFive, 0, 5, 9, 5},
                                           UniqueCase{"max_beyond_count", &kFive, 0, 6, 0, 0},
                                           UniqueCase{"null", nullptr, 0, 5, 0, 0},
                                           UniqueCase{"empty", &kEmpty, 0, 0, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Equal seeds must give equal first orders. Five indices have 120 orders, so 50 further draws
// reach well over 10 different ones unless the shuffle is stuck.
TEST(RandomUnique, PermutationsVaryAndFollowTheSeed) {
    engine::Random a(11), b(11);
    const auto first = CommonUtility::GetRandomMultipleIndexUnique(&kFive, 0, 5, 0, a);
    EXPECT_EQ(first, CommonUtility::GetRandomMultipleIndexUnique(&kFive, 0, 5, 0, b));
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i) orders.insert(CommonUtility::GetRandomMultipleIndexUnique(&kFive, 0, 5, 0, a));
    EXPECT_GT(orders.size(), 10u);
}

TEST(CommonHelpers, NullTolerantAnswers) {
    const std::vector<int>* none = nullptr;
    const std::vector<std::string> two{"a", "b"};
    const std::vector<int> twoInts{1, 2};
    // Two null lists do not count as the same size, and IsNotSameSize stays the exact opposite.
    EXPECT_FALSE(CommonUtility::IsSameSize(none, none));
    EXPECT_TRUE(CommonUtility::IsNotSameSize(none, none));
    EXPECT_TRUE(CommonUtility::IsSameSize(&two, &twoInts));
    EXPECT_FALSE(CommonUtility::InRange(none, 0));
    EXPECT_TRUE(CommonUtility::InRange(&twoInts, 1));
    EXPECT_FALSE(CommonUtility::InRange(&twoInts, 2));
    // Into looks for a value while InRange tests an index, so 2 is in {1, 2} for the one and out
    // of range for the other.
    EXPECT_FALSE(CommonUtility::Into(3, &twoInts));
    EXPECT_TRUE(CommonUtility::Into(2, &twoInts));
    EXPECT_TRUE(CommonUtility::IsNullOrEmpty(none));
    EXPECT_EQ(CommonUtility::SetLayer(nullptr, "GrabItem"), nullptr);
    EXPECT_EQ(CommonUtility::Activate(static_cast<engine::GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(CommonUtility::AsRectTransform(nullptr), nullptr);
}

TEST(CommonHelpers, WhiteSpaceIsUnicodeWhiteSpace) {
    EXPECT_TRUE(CommonUtility::IsNullOrWhiteSpace(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(CommonUtility::IsNullOrWhiteSpace(std::string_view("")));
    EXPECT_TRUE(CommonUtility::IsNullOrWhiteSpace(std::string_view(" \t\r\n\u3000\u00a0")));
    EXPECT_FALSE(CommonUtility::IsNullOrWhiteSpace(std::string_view(" x ")));
    // These are the first two of the three UTF-8 bytes of U+3000; incomplete, they count as text.
    EXPECT_FALSE(CommonUtility::IsNullOrWhiteSpace(std::string_view("\xe3\x80")));  // cut-off sequence
}

TEST(CommonHelpers, SceneObjectHelpersActOnRealObjects) {
    engine::World w;
    testkit::ErrorWatch errors(w.GetLog());
    w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
    w.LoadScene("S");
    engine::GameObject& go = w.CreateGameObject("Go");
    CommonUtility::SetLayer(&go, "ThrowItem");
    EXPECT_EQ(go.Layer(), engine::Layers::Default) << "the game's layers are not named yet";
    PhysicsLayers::Register(w);
    EXPECT_EQ(CommonUtility::SetLayer(&go, "ThrowItem"), &go);
    EXPECT_EQ(go.Layer(), PhysicsLayers::ThrowItem);
    // An unknown name leaves the layer as it was instead of resetting it to the default.
    CommonUtility::SetLayer(&go, "NoSuchLayer");
    EXPECT_EQ(go.Layer(), PhysicsLayers::ThrowItem);
    EXPECT_EQ(CommonUtility::AsRectTransform(&go.GetTransform()), nullptr);
    EXPECT_NE(CommonUtility::AsRectTransform(&w.CreateUIObject("Ui").GetTransform()), nullptr);

    auto* ps = CommonUtility::AddComponentIfNotAttached<engine::ParticleSystem>(&go);
    EXPECT_EQ(CommonUtility::AddComponentIfNotAttached<engine::ParticleSystem>(&go), ps);
    // Inactivate switches off the whole object that holds the component, and PlayWithActivate
    // switches it on again before playing.
    CommonUtility::Inactivate(ps);
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_EQ(CommonUtility::PlayWithActivate(ps), ps);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_TRUE(ps->IsPlaying());

    engine::Ref<engine::GameObject> ref(go);
    CommonUtility::SafeDestroyGameObject(ps);
    EXPECT_EQ(CommonUtility::AddComponentIfNotAttached<engine::ParticleSystem>(static_cast<engine::Component*>(ps)),
              nullptr)
        << "a component whose destruction is pending counts as null";
    // Destruction is carried out by the step, so ps can still be passed around above but not after
    // this line.
    w.Step(1.0 / 60);
    EXPECT_FALSE(ref);
}

}  // namespace
