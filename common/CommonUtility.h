/*
 * Static helpers that take pointers, so a caller can hand over an object, text or collection that
 * may be missing without testing it first. Component overloads work on the object that carries the
 * component. The activation and layer helpers return their argument, so calls can be chained.
 * Random picks check their bounds before they touch the random source, and the white-space test
 * and the multiple draw are carried out by the private functions in the .cpp.
 */
#pragma once
// Null-tolerant helpers used everywhere: null tests, activation, safe destroy, re-parenting, size comparison,
// index range tests and random index selection. A null `self` gives a neutral answer and does nothing.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/World.h"

class CommonUtility {
public:
    template <class T>
    static bool IsNull(const T* self) {
        return self == nullptr;
    }
    template <class T>
    static bool IsNotNull(const T* self) {
        return self != nullptr;
    }
    static bool IsFalse(bool self) { return !self; }

    // Null and empty count as the same thing; the overload for views has no null case to test.
    static bool IsNullOrEmpty(const std::string* self) { return !self || self->empty(); }
    static bool IsNullOrEmpty(std::string_view self) { return self.empty(); }
    // White space is Unicode white space (the ideographic space included); the text is UTF-8.
    static bool IsNullOrWhiteSpace(const std::string* self) { return !self || IsWhiteSpaceOnly(*self); }
    static bool IsNullOrWhiteSpace(std::string_view self) { return IsWhiteSpaceOnly(self); }
    // The constraint limits this to types with size(). A pointer to std::string still picks the
    // plain overload above, because a non-template function wins over an equally good template.
    template <class C>
    requires requires(const C& c) { c.size(); }
    static bool IsNullOrEmpty(const C* self) { return !self || self->size() == 0; }

    // A null parent is not ignored as a null self is: it goes on to the transform as a null
    // parent.
    static void SetParent(engine::Transform* self, engine::GameObject* parent, bool worldPositionStays) {
        if (!self) return;
        self->SetParent(parent ? &parent->GetTransform() : nullptr, worldPositionStays);
    }
    static void SetParent(engine::GameObject* self, engine::GameObject* parent, bool worldPositionStays) {
        if (!self) return;
        SetParent(&self->GetTransform(), parent, worldPositionStays);
    }
    // With this overload beside the one above, a bare nullptr as parent is ambiguous for a
    // GameObject; the caller must give the null a type.
    static void SetParent(engine::GameObject* self, engine::Transform* parent, bool worldPositionStays) {
        if (!self) return;
        self->GetTransform().SetParent(parent, worldPositionStays);
    }

    // False as soon as one side is null, even when both are, so IsNotSameSize answers true for two
    // nulls.
    template <class A, class B>
    static bool IsSameSize(const A* self, const B* target) {
        return self && target && self->size() == target->size();
    }
    template <class A, class B>
    static bool IsNotSameSize(const A* self, const B* target) {
        return !IsSameSize(self, target);
    }
    // A linear search with ==; a null or empty collection contains nothing.
    template <class T, class C>
    static bool Into(const T& self, const C* collection) {
        return collection && std::find(collection->begin(), collection->end(), self) != collection->end();
    }

    // Destroys the component only (not its object).
    static void SafeDestroy(engine::Component* self) {
        if (self) self->GetWorld().Destroy(self);
    }
    // The world to destroy in is taken from the object itself, so callers need not have one at
    // hand.
    static void SafeDestroy(engine::GameObject* self) {
        if (self) self->GetWorld().Destroy(self);
    }
    // Destroys the object that carries the component.
    static void SafeDestroyGameObject(engine::Component* self) {
        if (self) SafeDestroy(&self->GetGameObject());
    }

    static engine::GameObject* Activate(engine::GameObject* self) {
        if (!self) return nullptr;
        self->SetActive(true);
        return self;
    }
    static engine::GameObject* Inactivate(engine::GameObject* self) {
        if (!self) return nullptr;
        self->SetActive(false);
        return self;
    }
    // The constraint keeps this to components, and the caller gets its own type back rather than
    // the base class. The whole object is switched on, so its other components are affected too.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Activate(T* self) {
        if (!self) return nullptr;
        self->GetGameObject().SetActive(true);
        return self;
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Inactivate(T* self) {
        if (!self) return nullptr;
        self->GetGameObject().SetActive(false);
        return self;
    }
    static engine::ParticleSystem* PlayWithActivate(engine::ParticleSystem* self) {
        if (!self) return nullptr;
        // The object is activated before Play, so the effect never starts on an object that this
        // call has yet to switch on.
        self->GetGameObject().SetActive(true);
        self->Play();
        return self;
    }

    // A component that is missing or already asked to be destroyed counts as null here.
    template <class T>
    static T* AddComponentIfNotAttached(engine::Component* self) {
        if (!self || self->IsDestroyRequested()) return nullptr;
        return AddComponentIfNotAttached<T>(&self->GetGameObject());
    }
    // A component already there is returned as it stands, so repeated calls do not stack copies.
    // Only a null self gives null: otherwise the answer is the found or the newly added component.
    template <class T>
    static T* AddComponentIfNotAttached(engine::GameObject* self) {
        if (!self) return nullptr;
        if (T* found = self->GetComponent<T>()) return found;
        return &self->AddComponent<T>();
    }

    // Unknown layer names leave the layer alone.
    static engine::GameObject* SetLayer(engine::GameObject* self, std::string_view layerName) {
        if (self) {
            const int layer = engine::Layers::Of(self->GetWorld()).NameToLayer(layerName);
            if (layer >= 0) self->SetLayer(layer);
        }
        return self;
    }

    // For 3 elements the indices 0 to 2 pass; an empty or null collection has no valid index.
    template <class C>
    static bool InRange(const C* self, int index) {
        return self && index >= 0 && static_cast<size_t>(index) < self->size();
    }

    // A negative exclusiveMax means up to the end of the collection; unusable bounds answer inclusiveMin.
    template <class C>
    static int GetRandomIndex(const C* self, int inclusiveMin, int exclusiveMax, engine::Random& random) {
        // With 5 elements, an exclusiveMax of -1 becomes 5 and the draw is Range(0, 5) for an
        // inclusiveMin of 0.
        if (exclusiveMax < 0 && self) exclusiveMax = static_cast<int>(self->size());
        if (!self) return inclusiveMin;
        const int count = static_cast<int>(self->size());
        // The early answers leave the random source where it was, so they do not shift later
        // draws. The returned inclusiveMin need not be a valid index: an empty collection with
        // inclusiveMin 0 gives 0, so test it with InRange before using it.
        if (count <= inclusiveMin) return inclusiveMin;
        if (exclusiveMax > count) return inclusiveMin;
        return random.Range(inclusiveMin, exclusiveMax);
    }

    // Distinct indices drawn without replacement: getCount <= 0 gives a permutation of all indices.
    template <class C>
    static std::vector<int> GetRandomMultipleIndexUnique(const C* self, int inclusiveMin, int exclusiveMax,
                                                         int getCount, engine::Random& random) {
        // Null is passed on as -1 and gives an empty list, as does an exclusiveMax above the size.
        // A getCount above the size gives each index once: 10 asked of 3 elements returns 3. The
        // answer is in the order of drawing, not sorted.
        return DrawUnique(self ? static_cast<int>(self->size()) : -1, inclusiveMin, exclusiveMax, getCount, random);
    }

    // Null also when the transform exists but is not a RectTransform, so the result needs a test
    // even for a live object.
    static engine::RectTransform* AsRectTransform(engine::Transform* self) {
        return self ? dynamic_cast<engine::RectTransform*>(self) : nullptr;
    }

private:
    static bool IsWhiteSpaceOnly(std::string_view utf8);
    // count < 0 stands for a null collection.
    static std::vector<int> DrawUnique(int count, int inclusiveMin, int exclusiveMax, int getCount,
                                       engine::Random& random);
};
