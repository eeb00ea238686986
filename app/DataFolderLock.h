#pragma once
// One game at a time on a data folder: the game holds an exclusive lock on the file "lock" in it for as long as
// it runs, so that a second game on the same folder cannot write an older progress over a newer one. The lock
// belongs to the open file, and the system lets go of it however the process ends (a kill or a crash too), so a
// lock file left behind by a game that is gone is stale and the next game simply takes it.
#include <filesystem>
#include <string>

namespace app {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "lock";

    // Takes the lock of `folder` (made when missing). Answers false with the reason in `error` when another
    // process holds it. A folder where no lock file can be made (read-only) is played unlocked: nothing can be
    // written there by either game.
    bool Take(const std::filesystem::path& folder, std::string& error);
    ~DataFolderLock();

private:
    int _fd = -1;
};

}  // namespace app
