#pragma once
#include <cstdint>

namespace userdata {

// A record that knows the layout version it was written with and can bring itself up to date.
class IMigration {
public:
    virtual ~IMigration() = default;
    // True when the record was older than this build's layout and has been brought up to date.
    virtual bool Migration() = 0;
    virtual int64_t MigrationVersion() const = 0;
};

}  // namespace userdata
