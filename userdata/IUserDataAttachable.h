#pragma once
#include <memory>

#include "userdata/IUserData.h"

namespace userdata {

// A scene component that is handed the player data once its scene has loaded.
class IUserDataAttachable {
public:
    virtual ~IUserDataAttachable() = default;
    virtual void AttachUserData(std::shared_ptr<IUserData> userData) = 0;
};

}  // namespace userdata
