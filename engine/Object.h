#pragma once
// Object identity and weak handles. Every scene object and component is an Object; a Ref<T> to it tests as
// missing once the object has been destroyed and never dangles.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace engine {

class Object;

// Shared between an object and the handles to it; cleared when the object is destroyed.
struct ObjectToken {
    Object* object = nullptr;
};

// Raised when a missing (null or destroyed) object is dereferenced through a handle.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object&);
    // Assigning keeps this object's identity; there is nothing else to take over.
    Object& operator=(const Object&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object();

    const std::shared_ptr<ObjectToken>& Token() const { return _token; }
    // Clone support: the clone adopts a token made in advance so that handles can be remapped to it.
    void AdoptToken(std::shared_ptr<ObjectToken> token);

private:
    std::shared_ptr<ObjectToken> _token;
};

// While an Instantiate runs, handles copied inside the cloned subtree are redirected to the clones.
class CloneRemap {
public:
    explicit CloneRemap(const std::unordered_map<const ObjectToken*, std::shared_ptr<ObjectToken>>& map);
    ~CloneRemap();
    CloneRemap(const CloneRemap&) = delete;
    CloneRemap& operator=(const CloneRemap&) = delete;
    static std::shared_ptr<ObjectToken> Map(const std::shared_ptr<ObjectToken>& token);

private:
    const std::unordered_map<const ObjectToken*, std::shared_ptr<ObjectToken>>* _previous;
};

// A weak handle to an engine object. Tests false when null or destroyed; dereferencing a missing object raises
// MissingReferenceError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _token(object ? object->Token() : nullptr) {}
    Ref(T& object) : _token(object.Token()) {}
    Ref(const Ref& other) : _token(CloneRemap::Map(other._token)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : _token(CloneRemap::Map(other.Token())) {}
    Ref& operator=(const Ref& other) {
        if (this == &other) return *this;
        _token = CloneRemap::Map(other._token);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;

    T* Get() const { return _token && _token->object ? static_cast<T*>(_token->object) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    const std::shared_ptr<ObjectToken>& Token() const { return _token; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingReferenceError("The object you are trying to access is missing or has been destroyed");
        return *p;
    }
    std::shared_ptr<ObjectToken> _token;
};

// Typed view of a handle when the object is a T (nullptr handle otherwise).
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
