#pragma once
#include <memory>

#include "userdata/IUserData.h"

namespace userdata {

// A scene component that plays with the player's data once a loader hands it over.
class IUserDataAttachable {
public:
    virtual ~IUserDataAttachable() = default;
    virtual void AttachUserData(std::shared_ptr<IUserData> userData) = 0;
};

}  // namespace userdata
