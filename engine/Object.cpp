/*
 * Ties each object to a shared token that handles read, and redirects tokens while a CloneRemap is
 * in scope.
 */
#include "engine/Object.h"

namespace engine {

namespace {
thread_local const std::unordered_map<const ObjectToken*, std::shared_ptr<ObjectToken>>* tRemap = nullptr;
}

Object::Object() : _token(std::make_shared<ObjectToken>()) { _token->object = this; }

Object::Object(const Object&) : Object() {}

Object::~Object() {
    if (_token && _token->object == this) _token->object = nullptr;
}

// The old token is cleared first, so handles made through it test as missing. The new token must
// not be null.
void Object::AdoptToken(std::shared_ptr<ObjectToken> token) {
    if (_token && _token->object == this) _token->object = nullptr;
    _token = std::move(token);
    _token->object = this;
}

// Remembers the outer map so that remaps can nest; the map is kept by pointer and must outlive
// this object.
CloneRemap::CloneRemap(const std::unordered_map<const ObjectToken*, std::shared_ptr<ObjectToken>>& map)
    : _previous(tRemap) {
    tRemap = &map;
}

CloneRemap::~CloneRemap() { tRemap = _previous; }

std::shared_ptr<ObjectToken> CloneRemap::Map(const std::shared_ptr<ObjectToken>& token) {
    if (!tRemap || !token) return token;
    auto it = tRemap->find(token.get());
    // A token not in the map comes back unchanged, so handles to objects outside the cloned set
    // keep their target.
    return it == tRemap->end() ? token : it->second;
}

}  // namespace engine
