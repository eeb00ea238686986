/*
 * Pins down when lifecycle callbacks run, when destroyed objects really go, and what cloning and
 * reparenting preserve. Probe writes its callbacks to a journal that the tests compare as a whole
 * list, so both order and absence are checked. The journal is attached after AddComponent returns,
 * which decides whether Awake and OnEnable appear in it. Creation and activation act at once,
 * while Start, Update and destruction need a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Records every lifecycle call into a shared journal.
class Probe : public engine::ComponentT<Probe> {
public:
    // Null until a test attaches it, and calls made before then go unrecorded.
    std::vector<std::string>* journal = nullptr;
    // Prefix of each entry. A probe whose id is never set reports as "p".
    std::string id = "p";
    // A handle to another object, used to see what cloning does with references.
    Ref<GameObject> buddy;

    // A setter that needs what Awake sets up.
    void Fill() {
        // Runs Awake now if it has not run yet, even on an inactive object, and does nothing on
        // later calls.
        EnsureAwake();
        Note("Fill");
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(id + ":" + what);
    }
};

struct Fixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    testkit::Harness h;
    engine::World& w = h.World();
    void SetUp() override {
        w.RegisterScene("Main", [](engine::World&, engine::Scene&) {});
        w.LoadScene("Main");
    }
    // On an active object Awake and OnEnable have already run inside AddComponent, so they are
    // missing from the journal. On an inactive one they come later and are recorded.
    Probe& AddProbe(GameObject& go, const std::string& id) {
        auto& p = go.AddComponent<Probe>();
        p.journal = &journal;
        p.id = id;
        return p;
    }
};

using Lifecycle = Fixture;

TEST_F(Lifecycle, CallbacksRunInOrderAndStartWaitsForTheNextFrame) {
    GameObject& go = w.CreateGameObject("A");
    AddProbe(go, "a");  // Awake/OnEnable run before the journal is attached
    journal.clear();
    auto& late = go.AddComponent<Probe>();
    late.journal = &journal;
    EXPECT_TRUE(journal.empty());
    h.Step();
    // Both Starts come before the first Update, and within a phase the components go in the order
    // they were added.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "p:Start", "a:Update", "p:Update"}));
    journal.clear();
    // No step is needed here: the callbacks run inside SetActive, for the whole object, before it
    // returns.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "p:OnDisable", "a:OnEnable", "p:OnEnable"}));
}

TEST_F(Lifecycle, InactiveParentDefersAwakeUntilActivated) {
    GameObject& parent = w.CreateGameObject("Parent");
    parent.SetActive(false);
    GameObject& child = w.CreateGameObject("Child", &parent.GetTransform());
    AddProbe(child, "c");
    EXPECT_TRUE(journal.empty());
    // The child's own active flag was never touched; the inactive parent alone makes it inactive
    // in the hierarchy.
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(Lifecycle, ASetterCanWakeAnInactiveComponentOnceAndItsLifecycleGoesOnAsUsual) {
    GameObject& parent = w.CreateGameObject("Parent");
    parent.SetActive(false);
    GameObject& child = w.CreateGameObject("Child", &parent.GetTransform());
    Probe& probe = AddProbe(child, "c");
    probe.Fill();
    // The second call adds another "Fill" but no second "Awake".
    probe.Fill();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:Fill", "c:Fill"}));
    // Activation now brings OnEnable alone, because the early Awake is not repeated.
    parent.SetActive(true);
    w.Destroy(&parent);
    h.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"c:Awake", "c:Fill", "c:Fill", "c:OnEnable", "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToFrameEndAndHandlesThenTestMissing) {
    GameObject& parent = w.CreateGameObject("Parent");
    GameObject& child = w.CreateGameObject("Child", &parent.GetTransform());
    AddProbe(child, "c");
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Probe> probeRef(child.GetComponent<Probe>());
    journal.clear();
    // Naming the parent is enough: the child and its probe go in the same frame end.
    w.Destroy(&parent);
    EXPECT_TRUE(parentRef) << "still alive until the frame ends";
    // Find skips an object from the moment it is marked for destruction, although handles to it
    // still test true.
    EXPECT_EQ(w.Find("Parent"), nullptr) << "but no longer found";
    h.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    // Get on a dead handle returns null, but reaching through the arrow throws instead of
    // dereferencing null.
    EXPECT_THROW(static_cast<void>(childRef->Name()), engine::MissingReferenceError);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> go(w.CreateGameObject("Timed"));
    w.Destroy(go.Get(), 0.5);
    // Stops at 0.45 seconds and then goes on to 0.55, so the 0.5 second delay falls between the
    // checks with room for frame rounding.
    h.StepSeconds(0.45);
    EXPECT_TRUE(go);
    h.StepSeconds(0.1);
    EXPECT_FALSE(go);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    GameObject& go = w.CreateGameObject("A");
    Ref<Probe> p(AddProbe(go, "a"));
    // Passing a component removes that component alone; passing a game object takes its whole
    // subtree.
    w.Destroy(p.Get());
    h.Step();
    EXPECT_FALSE(p);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(w.Find("A"), &go);
}

TEST_F(Lifecycle, PauseAndQuitReachActiveComponents) {
    GameObject& on = w.CreateGameObject("On");
    AddProbe(on, "on");
    GameObject& off = w.CreateGameObject("Off");
    AddProbe(off, "off");
    off.SetActive(false);
    // Deactivating the second object has just recorded its OnDisable, which would otherwise spoil
    // the comparison.
    journal.clear();
    w.NotifyApplicationPause(true);
    w.NotifyApplicationPause(false);
    w.NotifyApplicationQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"on:Pause", "on:Resume", "on:Quit"}));
    EXPECT_TRUE(w.QuitRequested());
}

TEST_F(Lifecycle, AnExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : engine::ComponentT<Thrower> {
        void Update() override { throw std::runtime_error("boom"); }
    };
    w.CreateGameObject("T").AddComponent<Thrower>();
    AddProbe(w.CreateGameObject("P"), "p");
    journal.clear();
    // The logged text names the callback, the object and the exception's own message.
    h.ExpectError("[Exception] Update of T: boom");
    h.Step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "p:Update"), journal.end());
}

TEST(LifecycleWithoutScenes, ObjectsMadeBeforeAnySceneLoadsStillLive) {
    std::vector<std::string> journal;
    // Built without the fixture, because the fixture loads a scene and this test is about having
    // none.
    engine::World w;
    testkit::ErrorWatch errors(w.GetLog());
    auto& p = w.CreateGameObject("Early").AddComponent<Probe>();
    p.journal = &journal;
    w.Step(1.0 / 60);
    w.NotifyApplicationQuit();
    // Awake and OnEnable ran before the journal was attached, so the list begins with Start.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:Start", "p:Update", "p:Quit"}));
    ASSERT_NE(w.ActiveScene(), nullptr);
    // Objects made without a scene still get one to live in, under this name.
    EXPECT_EQ(w.ActiveScene()->Name(), "Untitled");
}

using Instantiating = Fixture;

TEST_F(Instantiating, CloneCopiesTheSubtreeAndRemapsInternalHandles) {
    GameObject& outside = w.CreateGameObject("Outside");
    // The builder captures the journal and the outside object by reference, so both must still
    // exist when the template is built.
    w.GetResources().RegisterTemplate("Cell", [&](GameObject& root) {
        GameObject& child = root.GetWorld().CreateGameObject("Options", &root.GetTransform());
        root.GetWorld().CreateGameObject("Tape", &child.GetTransform());
        auto& p = root.AddComponent<Probe>();
        p.journal = &journal;
        p.id = "tmpl";
        // This handle points inside the template and the one below points outside it, which are
        // the two cases cloning has to tell apart.
        p.buddy = child;
        // Its journal stays null, so the root's probe is the only one that reports.
        auto& q = child.AddComponent<Probe>();
        q.buddy = outside;
        root.GetTransform().SetLocalPosition({1, 2, 3});
    });
    GameObject* tmpl = w.GetResources().LoadTemplate("Cell");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(journal.empty()) << "templates never wake";
    EXPECT_EQ(w.GetResources().LoadTemplate("Missing"), nullptr);

    GameObject& parent = w.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    GameObject& clone = w.Instantiate(*tmpl, &parent.GetTransform());
    // The entries carry the id and journal set on the template, so the clone's fields are copied
    // before it wakes.
    EXPECT_EQ(journal, (std::vector<std::string>{"tmpl:Awake", "tmpl:OnEnable"}));
    // The parent at (10, 0, 0) plus the template's local (1, 2, 3) gives (11, 2, 3).
    EXPECT_EQ(clone.GetTransform().Position(), glm::vec3(11, 2, 3)) << "local pose kept under the parent";
    engine::Transform* tape = clone.GetTransform().Find("Options/Tape");
    ASSERT_NE(tape, nullptr);
    Probe* rootProbe = clone.GetComponent<Probe>();
    Probe* childProbe = tape->Parent()->GetGameObject().GetComponent<Probe>();
    EXPECT_EQ(rootProbe->buddy.Get(), &tape->Parent()->GetGameObject()) << "points at the clone, not the template";
    EXPECT_EQ(childProbe->buddy.Get(), &outside) << "outside references are kept";
    EXPECT_EQ(clone.GetScene(), w.ActiveScene());

    // Without a parent, the local pose is also the world pose. Each clone gets its own child for
    // its handle to point at.
    GameObject& second = w.Instantiate(*tmpl);
    EXPECT_NE(second.GetComponent<Probe>()->buddy.Get(), rootProbe->buddy.Get());
    EXPECT_EQ(second.GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST(Transforms, ReparentKeepsWorldOrLocalPoseAndOrdersSiblings) {
    engine::World w;
    testkit::ErrorWatch errors(w.GetLog());
    w.RegisterScene("S", [](engine::World&, engine::Scene&) {});
    w.LoadScene("S");
    auto& a = w.CreateGameObject("A").GetTransform();
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalScale({2, 2, 2});
    auto& b = w.CreateGameObject("B").GetTransform();
    b.SetLocalPosition({7, 1, 0});
    // Keeping the world pose means solving for a new local one. A sits at x 5 with scale 2, so x
    // becomes (7 - 5) / 2 = 1 and y becomes 1 / 2 = 0.5.
    b.SetParent(&a, true);
    EXPECT_EQ(b.Position(), glm::vec3(7, 1, 0));
    EXPECT_EQ(b.LocalPosition(), glm::vec3(1, 0.5f, 0));
    auto& c = w.CreateGameObject("C").GetTransform();
    c.SetLocalPosition({1, 0, 0});
    // Here the local (1, 0, 0) is kept, so the world x moves from 1 to 5 + 2 * 1 = 7.
    c.SetParent(&a, false);
    EXPECT_EQ(c.Position(), glm::vec3(7, 0, 0));
    // C was added after B, so moving it to the front pushes B from index 0 to 1.
    c.SetAsFirstSibling();
    EXPECT_EQ(a.GetChild(0), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_EQ(a.Find("B"), &b);
    EXPECT_EQ(a.Find("B/Nothing"), nullptr);
    a.SetParent(&b);  // a cycle is refused
    EXPECT_EQ(a.Parent(), nullptr);
}

}  // namespace
