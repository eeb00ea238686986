#pragma once
#include <concepts>
#include <string>
#include <string_view>

namespace userdata {

// A record the save manager can store: compact JSON with its members in declaration order.
class IJsonRecord {
public:
    virtual ~IJsonRecord() = default;
    virtual std::string ToJson() const = 0;
    // Fills the record from JSON: all or nothing. Members missing from the JSON keep their current values,
    // unknown members are ignored; anything that does not parse, or a member of the wrong type, leaves the
    // record untouched and answers false.
    virtual bool FromJson(std::string_view json) = 0;
};

// A record type the save manager can build from a save file.
template <class T>
concept StorableRecord = std::derived_from<T, IJsonRecord> && std::default_initializable<T>;

}  // namespace userdata
