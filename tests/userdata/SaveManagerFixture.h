#pragma once
// A world on a temporary data directory with the system object's save manager, stored through a disk that
// can fail on demand; Boot() starts the game again on the same directory, as a relaunch would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/DefineUserData.h"
#include "engine/World.h"
#include "tests/testkit/Harness.h"
#include "tests/userdata/FaultyFileSystem.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

// The save manager on the object "System" of the persistent system scene, which receives pause and quit.
inline userdata::SaveManagerBehaviour& AddSystemSaveManager(engine::World& world) {
    world.RegisterScene("System", [](engine::World&, engine::Scene&) {});
    world.LoadScene("System");
    return world.CreateGameObject("System").AddComponent<userdata::SaveManagerBehaviour>();
}

class SaveManagerFixture : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }

    void Boot() {
        world.reset();
        world = std::make_unique<engine::World>(engine::WorldOptions{
            .dataDir = dir.Path(),
            .dataWritten = [this](const std::filesystem::path& file) { written.push_back(file.filename().string()); }});
        world->GetLog().EnableCapture(true);
        errors.Watch(world->GetLog());
        manager = &AddSystemSaveManager(*world);
        manager->AttachFileSystem(disk);
        world->Step(1.0 / 60);
    }

    // An error line containing `fragment` is logged on purpose (see testkit::ErrorWatch).
    void ExpectError(std::string fragment) { errors.Expect(std::move(fragment)); }

    std::shared_ptr<userdata::User> Load() { return manager->LoadUserData<userdata::User>(); }

    // What the boot flow does: the saved player or a new one, registered, the app marked initialized, saved.
    std::shared_ptr<userdata::User> BootPlayer() {
        auto user = Load();
        if (!user) user = std::make_shared<userdata::User>();
        user->Migration();
        manager->RegisterTargetUserData(user);
        manager->SetActiveInitializedApp();
        manager->FlushAllBuffer();
        return user;
    }

    // The token of the player that loads now, or -1 when none does.
    int64_t LoadedToken() {
        auto user = Load();
        return user ? user->Token() : -1;
    }

    std::filesystem::path SavePath() const { return dir.Path() / "user"; }

    // The data files reported written for good, in order, across boots.
    std::vector<std::string> written;

public:
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static const std::string& Password() { return Define::SaveFileSettings::User().password; }

protected:
    // The save file and its companions present in the data directory.
    std::set<std::string> SaveFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().starts_with("user")) names.insert(entry.path().filename().string());
        return names;
    }

    // Declared before the world, so that it checks after the world's teardown.
    testkit::ErrorWatch errors;
    testkit::TempDir dir;
    std::shared_ptr<FaultyFileSystem> disk = std::make_shared<FaultyFileSystem>();
    std::unique_ptr<engine::World> world;
    userdata::SaveManagerBehaviour* manager = nullptr;
};
