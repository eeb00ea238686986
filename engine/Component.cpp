/*
 * Lets a component hold subscriptions for its lifetime, wake ahead of time through the world, and
 * report a readable class name that is worked out once per type.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/World.h"

namespace engine {

namespace {

// "engine::Image" -> "Image"; a template keeps its arguments ("Holder<engine::Image>" stays readable).
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const size_t templateStart = name.find('<');
    // Searching backwards from the '<' keeps scopes inside template arguments from being cut:
    // "a::Holder<a::Image>" becomes "Holder<a::Image>".
    const size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
    return name;
}

}  // namespace

Subscription Component::Own(Subscription subscription) { return _owned.Add(std::move(subscription)); }

void Component::EnsureAwake() {
    if (_awoken || _destroyRequested || !_gameObject || _gameObject->IsTemplate()) return;
    GetWorld().AwakeNow(*this);
}

const std::string& Component::ClassName() const {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_info& type = typeid(*this);
    std::lock_guard lock(mutex);
    // The returned reference outlives the lock: entries are not erased, and an unordered_map keeps
    // its elements in place when it grows.
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, ReadableTypeName(type)).first;
    return it->second;
}

}  // namespace engine
