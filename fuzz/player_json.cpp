// The player JSON: reading is all or nothing (a refused text leaves the player untouched and says where it is
// wrong); a player read writes compact JSON that reads back to the same player and the same text.
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "userdata/User.h"

namespace {

userdata::User Sample() {
    userdata::User user;
    user.FromJson(R"({"state":{"name":"Sam \"Q\" / é","token":7,"gameLevel":3,"gameStage":1,"playerRank":2,)"
                  R"("exp":-9,"migrationVer":1,"tryLevelCount":4}})");
    return user;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    userdata::User user = Sample();
    const std::string before = user.ToJson();
    std::string error;
    if (!user.FromJson(text, error)) {
        FUZZ_CHECK(user.ToJson() == before);
        FUZZ_CHECK(fuzz::IsLocated(error));
        return 0;
    }
    const std::string written = user.ToJson();
    FUZZ_CHECK(written.find('\n') == std::string::npos);
    userdata::User fresh;
    FUZZ_CHECK(fresh.FromJson(written, error));
    FUZZ_CHECK(fresh.ToJson() == written);
    return 0;
}
