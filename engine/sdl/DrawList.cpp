/*
 * Turns the loaded scenes into a flat list of draw commands in output pixels, in painting order.
 * Build first scans every active object once, noting renderers and root canvases with their place
 * in the hierarchy, then draws camera by camera and the remaining screen canvases last. CameraPass
 * projects world items, and CanvasEmitter walks a canvas's elements; both append through
 * DrawList::Add. The scratch buffers and command slots are reused from build to build, so each
 * pass must reset what it reads. Two finished lists can be compared to learn whether the picture
 * changed.
 */
#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderers.h"

namespace engine::sdl {

bool operator==(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind != b.kind || a.color != b.color || a.quad != b.quad || a.hasSprite != b.hasSprite) return false;
    // The sprite counts only when hasSprite is set, because Add leaves the previous sprite in a
    // reused slot.
    if (a.hasSprite && !(a.sprite == b.sprite)) return false;
    return a.text == b.text && a.fontPixels == b.fontPixels && a.bold == b.bold && a.alignment == b.alignment &&
           a.particles == b.particles;
}

namespace {

enum class eWorldItem { Sprite, Mesh, Particles, Canvas };

// One thing to be sorted among a camera's world items. `order` is the owning object's number from
// Scan, so components of one object share it.
struct WorldItem {
    eWorldItem type;
    Component* component;
    int order;
    int sortingOrder;
};

// The scaling of one UI element about its pivot, as it applies to everything drawn inside it.
struct ScaleStep {
    glm::vec2 pivot;
    glm::vec2 scale;
};

// What a component is to the frame's drawing.
enum class eDrawRole : uint8_t { None, Sprite, Mesh, Particles, Canvas, CanvasGroup, Image, Text };

// The role of each component type, worked out once per type: a frame's walk over the scenes then costs a table
// lookup per component instead of a chain of dynamic casts (each of which compares type names).
class RoleTable {
public:
    eDrawRole Of(const Component& c) {
        // The dynamic type is the key, so a game class derived from Image gets its own entry, with
        // the role Image. The last answer is remembered because equal types often follow each
        // other.
        const std::type_info* type = &typeid(c);
        if (type == _lastType) return _lastRole;
        auto it = _roles.find(type);
        if (it == _roles.end()) it = _roles.emplace(type, Classify(c)).first;
        _lastType = type;
        _lastRole = it->second;
        return _lastRole;
    }

private:
    // The first match wins. The role is what later permits a static_cast to the matching engine
    // type, so a type may only be given a role whose class it derives from.
    static eDrawRole Classify(const Component& c) {
        if (dynamic_cast<const SpriteRenderer*>(&c)) return eDrawRole::Sprite;
        if (dynamic_cast<const MeshRenderer*>(&c)) return eDrawRole::Mesh;
        if (dynamic_cast<const ParticleSystem*>(&c)) return eDrawRole::Particles;
        if (dynamic_cast<const Canvas*>(&c)) return eDrawRole::Canvas;
        if (dynamic_cast<const CanvasGroup*>(&c)) return eDrawRole::CanvasGroup;
        if (dynamic_cast<const Image*>(&c)) return eDrawRole::Image;
        if (dynamic_cast<const Text*>(&c)) return eDrawRole::Text;
        return eDrawRole::None;
    }

    std::unordered_map<const std::type_info*, eDrawRole> _roles;
    const std::type_info* _lastType = nullptr;
    eDrawRole _lastRole = eDrawRole::None;
};

}  // namespace

// Buffers kept from frame to frame.
struct DrawList::Scratch {
    // The loaded scenes in hierarchy order: where each renderer and root canvas sits.
    std::vector<WorldItem> worldItems;
    // Root canvases that are not in world space, each with its object's number from Scan as the
    // tie-breaker for equal sorting orders.
    std::vector<std::pair<Canvas*, int>> screenCanvases;
    // The next number Scan gives out, parents before children and earlier scenes before later
    // ones.
    int next = 0;
    std::vector<Scene*> scenes;
    std::vector<GameObject*> roots;
    std::vector<Camera*> bases;
    std::vector<Camera*> others;
    std::vector<std::pair<const WorldItem*, float>> visible;
    // The scalings of the UI elements above the one being drawn, up to the nearest canvas.
    std::vector<ScaleStep> chain;
    RoleTable roles;
};

namespace {

// `insideCanvas`: an object above has a canvas, so that a canvas here is nested, not a root canvas.
void Scan(DrawList::Scratch& s, GameObject& go, bool insideCanvas) {
    // An inactive object ends the walk here: its whole subtree is skipped and uses up no numbers.
    if (!go.ActiveInHierarchy()) return;
    const int order = s.next++;
    // The first canvas on the object not being destroyed, enabled or not, is the one that makes it a canvas
    // (Canvas::Of).
    bool hasCanvas = false;
    for (const auto& owned : go.Components()) {
        Component* c = owned.get();
        const eDrawRole role = s.roles.Of(*c);
        const bool canvasHere = role == eDrawRole::Canvas && !c->IsDestroyRequested();
        const bool firstCanvas = canvasHere && !hasCanvas;
        hasCanvas = hasCanvas || canvasHere;
        // This test comes after hasCanvas is updated, so a disabled canvas still makes the
        // canvases below it nested. They are then not listed on their own, and nothing of that
        // canvas is drawn.
        if (!c->IsActiveAndEnabled()) continue;
        switch (role) {
            case eDrawRole::Sprite:
                s.worldItems.push_back({eWorldItem::Sprite, c, order, static_cast<SpriteRenderer*>(c)->sortingOrder});
                break;
            case eDrawRole::Mesh:
                s.worldItems.push_back({eWorldItem::Mesh, c, order, static_cast<MeshRenderer*>(c)->sortingOrder});
                break;
            case eDrawRole::Particles:
                // Particle systems take sorting order 0, so among renderers of order 0 their
                // distance decides.
                s.worldItems.push_back({eWorldItem::Particles, c, order, 0});
                break;
            case eDrawRole::Canvas: {
                auto* canvas = static_cast<Canvas*>(c);
                // A nested canvas is reached by the walk from its root canvas; listing it here too
                // would draw its elements twice.
                if (!firstCanvas || insideCanvas) break;
                // A world-space canvas is sorted with the renderers, so that it can lie in front
                // of or behind them. The other modes are kept apart and drawn after a camera's
                // items or after all cameras.
                if (canvas->renderMode == eCanvasRenderMode::WorldSpace)
                    s.worldItems.push_back({eWorldItem::Canvas, c, order, canvas->sortingOrder});
                else
                    s.screenCanvases.emplace_back(canvas, order);
                break;
            }
            default:
                break;
        }
    }
    for (Transform* child : go.GetTransform().Children()) Scan(s, child->GetGameObject(), insideCanvas || hasCanvas);
}

// Stable and allocation-free, for the few cameras of a frame.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    // Only a strictly smaller element moves forward, so cameras of equal depth stay in the order
    // they were found.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t k = i; k > 0 && less(v[k], v[k - 1]); --k) std::swap(v[k], v[k - 1]);
}

// Draws a canvas's elements in hierarchy order. The walk goes down once, carrying each element's layout
// rectangle, the opacity of the groups above it and the scalings it sits in, instead of looking them up again
// from every element.
template <class Map>
class CanvasEmitter {
public:
    // `map` takes a point in canvas units (y up) to output pixels.
    CanvasEmitter(const World& world, DrawList::Scratch& scratch, DrawList& out, const Map& map)
        : _world(world), _chain(scratch.chain), _roles(scratch.roles), _out(out), _map(map) {}

    void Emit(const Canvas& canvas) {
        const GameObject& root = canvas.GetGameObject();
        float above = 1.0f;
        // The walk starts at the canvas, so the groups on objects above it have to be multiplied
        // in beforehand. The groups on the canvas's own object are left to Node, or they would
        // count twice.
        for (const Transform* t = root.GetTransform().Parent(); t; t = t->Parent())
            above *= GroupAlpha(t->GetGameObject());
        _chain.clear();
        Node(root, nullptr, 0, above, true);
    }

private:
    // Multiplies all groups on the object that are not being destroyed, without asking whether
    // they are enabled. Two groups of 0.5 give 0.25.
    float GroupAlpha(const GameObject& go) const {
        float alpha = 1.0f;
        for (const auto& c : go.Components())
            if (_roles.Of(*c) == eDrawRole::CanvasGroup && !c->IsDestroyRequested())
                alpha *= static_cast<const CanvasGroup*>(c.get())->alpha;
        return alpha;
    }

    // Uses the same rule as Scan for which canvas counts: the first one not being destroyed,
    // enabled or not. Both walks must agree on where a canvas begins.
    const Canvas* CanvasOn(const GameObject& go) const {
        for (const auto& c : go.Components())
            if (_roles.Of(*c) == eDrawRole::Canvas && !c->IsDestroyRequested())
                return static_cast<const Canvas*>(c.get());
        return nullptr;
    }

    // The element's rectangle in canvas units, as RectTransform::CanvasRect has it, from its parent's.
    Rect LayoutRect(const RectTransform& rt, const Canvas* canvas, const Rect* parentRect) const {
        if (canvas && !parentRect) return canvas->RootRect();
        // A nested canvas below an element with a rectangle is laid out in it like any other
        // element.
        if (parentRect) return rt.RectIn(*parentRect);
        // Reached when the parent has no RectTransform: the element is then laid out against the
        // whole reference screen.
        return rt.RectIn(Rect{0, 0, _world.ScreenWidth(), _world.ScreenHeight()});
    }

    // `chainBegin` is the first entry of _chain that applies to this element. `alphaAbove` already
    // holds every group above it, and `parentRect` is null when the parent has no RectTransform.
    void Node(const GameObject& go, const Rect* parentRect, size_t chainBegin, float alphaAbove, bool root) {
        if (!go.ActiveInHierarchy()) return;
        const Canvas* canvas = CanvasOn(go);
        const float alpha = alphaAbove * GroupAlpha(go);
        const RectTransform* rt = go.GetRectTransform();
        Rect rect{};
        // The start of the walk has no parent rectangle at hand and asks its transform for the
        // full computation; below it each rectangle follows from the one just worked out.
        if (rt) rect = root ? rt->CanvasRect() : LayoutRect(*rt, canvas, parentRect);
        // An element's scale applies about its pivot to everything inside it, up to the nearest canvas.
        const bool scales = rt && !canvas;
        if (scales) {
            _chain.push_back(
                {{rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y}, glm::vec2(rt->LocalScale())});
        }
        // A canvas, or an object without a RectTransform, starts a fresh range, so scalings above
        // it no longer apply. With 3 entries in the chain a nested canvas gets begin = 3; its
        // child pushes entry 3 and uses that one alone.
        const size_t begin = scales ? chainBegin : _chain.size();
        // Graphics on an object without a RectTransform have no rectangle and are not drawn.
        if (rt)
            for (const auto& c : go.Components())
                if (const eDrawRole role = _roles.Of(*c);
                    (role == eDrawRole::Image || role == eDrawRole::Text) && c->IsActiveAndEnabled())
                    Draw(static_cast<const Graphic&>(*c), role, rect, alpha, begin);
        // Children come after the object's own graphics and so paint over them, and later siblings
        // over earlier ones.
        for (Transform* child : go.GetTransform().Children())
            Node(child->GetGameObject(), rt ? &rect : nullptr, begin, alpha, false);
        // Must match the push above, else the next sibling would be scaled by this element too.
        if (scales) _chain.pop_back();
    }

    // The drawn rectangle: the layout rectangle scaled by the element's and its ancestors' scales in turn.
    Rect Scaled(const Rect& r, size_t chainBegin) const {
        glm::vec2 lo(r.x, r.y);
        glm::vec2 hi(r.x + r.width, r.y + r.height);
        // Runs from the element outwards, because each pivot is in unscaled layout units. An
        // element from x 0 to 100 with pivot 50 and scale 0.5 becomes 25 to 75; a parent with
        // pivot 0 and scale 2 then makes it 50 to 150.
        for (size_t i = _chain.size(); i-- > chainBegin;) {
            const ScaleStep& s = _chain[i];
            lo = s.pivot + (lo - s.pivot) * s.scale;
            hi = s.pivot + (hi - s.pivot) * s.scale;
        }
        // A negative scale swaps the two corners. Taking the minimum and the absolute size gives a
        // proper rectangle again, so the element moves but is not mirrored.
        return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }

    // Corners run top left, top right, bottom right, bottom left in canvas terms, the same order
    // ProjectQuad uses for world items.
    Quad RectQuad(const Rect& r) const {
        return {_map({r.x, r.y + r.height}), _map({r.x + r.width, r.y + r.height}), _map({r.x + r.width, r.y}),
                _map({r.x, r.y})};
    }

    void Draw(const Graphic& g, eDrawRole role, const Rect& layout, float alpha, size_t chainBegin) {
        glm::vec4 color = g.color;
        color.a *= alpha;
        if (color.a <= 0.0f) return;
        Rect r = Scaled(layout, chainBegin);
        // A scale of 0 anywhere in the range collapses the rectangle, and no command is added for
        // it.
        if (r.width <= 0 || r.height <= 0) return;
        if (role == eDrawRole::Image) {
            const auto* image = static_cast<const Image*>(&g);
            if (image->sprite && image->preserveAspect && image->sprite->kind == eSpriteKind::Emoji) {
                // Emoji pictures are square; fit them inside the rectangle.
                const float side = std::min(r.width, r.height);
                // In a 200 x 100 rectangle the side is 100 and the picture moves 50 to the right,
                // which centres it.
                r = Rect{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
            }
            DrawCommand& cmd = _out.Add(image->sprite ? eDrawKind::Picture : eDrawKind::Fill);
            cmd.color = color;
            if (image->sprite) {
                cmd.hasSprite = true;
                cmd.sprite.Assign(*image->sprite);
            }
            cmd.quad = RectQuad(r);
        } else {
            const auto* text = static_cast<const Text*>(&g);
            // Has to return before Add, which would otherwise leave an empty command in the list.
            if (text->text.empty()) return;
            DrawCommand& cmd = _out.Add(eDrawKind::Text);
            cmd.color = color;
            cmd.quad = RectQuad(r);
            cmd.text.assign(text->text);
            cmd.bold = text->bold;
            cmd.alignment = text->alignment;
            cmd.fontPixels = text->fontSize * glm::length(cmd.quad[3] - cmd.quad[0]) / r.height;
        }
    }

    const World& _world;
    std::vector<ScaleStep>& _chain;
    RoleTable& _roles;
    DrawList& _out;
    const Map& _map;
};

// Lets the compiler deduce the map's type, which is a lambda at both call sites. The emitter holds
// only references, so it must not outlive this call.
template <class Map>
void EmitCanvas(const World& world, DrawList::Scratch& scratch, DrawList& out, const Canvas& canvas, const Map& map) {
    CanvasEmitter<Map>(world, scratch, out, map).Emit(canvas);
}

// One camera's view of the world for the length of one pass. The combined matrix is computed once,
// so the camera must not move while the pass is in use.
class CameraPass {
public:
    CameraPass(const Camera& camera, const World& world, const Letterbox& letterbox)
        : _camera(camera),
          _world(world),
          _letterbox(letterbox),
          _viewProjection(camera.ProjectionMatrix() * camera.ViewMatrix()) {}

    bool Project(const glm::vec3& p, glm::vec2& out) const {
        const glm::vec4 clip = _viewProjection * glm::vec4(p, 1.0f);
        // Points level with or behind the camera have no place on the screen, and dividing by such
        // a w would mirror them or fail. `out` is left untouched then.
        if (clip.w <= 0.0f) return false;
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // Takes -1..1 to reference screen units before letterboxing: on a 1080 wide screen an
        // ndc.x of 0 gives 540 and 0.5 gives 810.
        out = _letterbox.ToOutput(
            {(ndc.x + 1.0f) * 0.5f * _world.ScreenWidth(), (ndc.y + 1.0f) * 0.5f * _world.ScreenHeight()});
        return true;
    }
    // Tests only the near and far limits. Points beyond the left, right, top or bottom edge pass.
    bool InDepthRange(const glm::vec3& p) const {
        const glm::vec4 clip = _viewProjection * glm::vec4(p, 1.0f);
        return clip.w > 0.0f && std::abs(clip.z / clip.w) <= 1.0f;
    }
    bool ProjectQuad(const glm::mat4& model, glm::vec2 size, Quad& quad) const {
        const glm::vec2 h = size * 0.5f;
        const glm::vec3 local[4] = {{-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}};
        // The centre alone decides about the near and far limits; a corner needs only to be in
        // front of the camera. If any corner is not, the whole quad is dropped rather than cut.
        if (!InDepthRange(glm::vec3(model * glm::vec4(0, 0, 0, 1)))) return false;
        for (int i = 0; i < 4; ++i)
            if (!Project(glm::vec3(model * glm::vec4(local[i], 1.0f)), quad[static_cast<size_t>(i)])) return false;
        return true;
    }
    float Distance(const glm::vec3& p) const {
        // Depth along the viewing direction, not the straight-line distance, so items side by side
        // on a plane facing the camera count as equally far.
        const glm::vec3 forward = _camera.GetTransform().Rotation() * glm::vec3(0, 0, -1);
        return glm::dot(p - _camera.GetTransform().Position(), forward);
    }
    bool Sees(const GameObject& go) const {
        const int layer = go.Layer();
        // The range is checked first because shifting by 32 or more, or by a negative count, is
        // undefined. Layer 5 asks for mask bit 32.
        return layer >= 0 && layer < 32 && (_camera.cullingMask & (1u << layer)) != 0;
    }

    void Emit(const WorldItem& item, DrawList::Scratch& scratch, DrawList& out) const {
        switch (item.type) {
            case eWorldItem::Sprite: {
                const auto& s = static_cast<const SpriteRenderer&>(*item.component);
                Quad quad;
                // All reasons not to draw are settled before Add, so a rejected sprite leaves no
                // command. Writing !(a > 0) also rejects an alpha that is not a number.
                if (!s.sprite || !(s.color.a > 0) || !ProjectQuad(s.GetTransform().LocalToWorldMatrix(), s.size, quad))
                    break;
                DrawCommand& cmd = out.Add(eDrawKind::Picture);
                cmd.hasSprite = true;
                cmd.sprite.Assign(*s.sprite);
                cmd.color = s.color;
                cmd.quad = quad;
                break;
            }
            case eWorldItem::Mesh: {
                const auto& m = static_cast<const MeshRenderer&>(*item.component);
                Quad quad;
                if (!m.material || !(m.material->color.a > 0) ||
                    !ProjectQuad(m.GetTransform().LocalToWorldMatrix(), m.size, quad))
                    break;
                const auto& texture = m.material->mainTexture;
                DrawCommand& cmd = out.Add(texture ? eDrawKind::Picture : eDrawKind::Fill);
                if (texture) {
                    cmd.hasSprite = true;
                    cmd.sprite.Assign(*texture);
                }
                cmd.color = m.material->color;
                cmd.quad = quad;
                break;
            }
            case eWorldItem::Particles:
                EmitParticles(static_cast<const ParticleSystem&>(*item.component), out);
                break;
            case eWorldItem::Canvas: {
                const auto& canvas = static_cast<const Canvas&>(*item.component);
                // The position of the canvas's transform decides for the whole canvas, not element
                // by element.
                if (!InDepthRange(canvas.GetTransform().Position())) break;
                const glm::mat4 model = canvas.GetTransform().LocalToWorldMatrix();
                // Canvas units serve as local x and y at z 0, so the object's own position,
                // rotation and scale place every element.
                EmitCanvas(_world, scratch, out, canvas, [&](glm::vec2 p) {
                    glm::vec2 o(0.0f);
                    Project(glm::vec3(model * glm::vec4(p, 0.0f, 1.0f)), o);
                    return o;
                });
                break;
            }
        }
    }

private:
    void EmitParticles(const ParticleSystem& ps, DrawList& out) const {
        if (ps.Particles().empty()) return;
        DrawCommand& cmd = out.Add(eDrawKind::Particles);
        if (ps.sprite) {
            cmd.hasSprite = true;
            cmd.sprite.Assign(*ps.sprite);
        }
        const glm::vec3 up = _camera.GetTransform().Rotation() * glm::vec3(0, 1, 0);
        // Plain pieces and shapes are paper strips; emoji pictures keep their square.
        const float aspect = ps.sprite && ps.sprite->kind == eSpriteKind::Emoji ? 1.0f : 0.6f;
        cmd.particles.reserve(ps.Particles().size());
        for (const Particle& p : ps.Particles()) {
            glm::vec2 center, top;
            // A second point, one particle size along the camera's up axis, is projected to
            // measure the size on screen. Perspective thus shrinks distant particles without
            // separate arithmetic.
            if (!InDepthRange(p.position) || !Project(p.position, center) || !Project(p.position + up * p.size, top))
                continue;
            const float side = glm::length(top - center);
            // Pieces under half a pixel would hardly show.
            if (side < 0.5f) continue;
            const float angle = glm::radians(p.rotation);
            const glm::vec2 ax(std::cos(angle), std::sin(angle));
            const glm::vec2 ay(-ax.y, ax.x);
            // Half extents along the turned axes: a side of 10 with aspect 0.6 and no rotation
            // gives 5 and 3, a strip of 10 x 6 pixels.
            const glm::vec2 hx = ax * (side * 0.5f);
            const glm::vec2 hy = ay * (side * aspect * 0.5f);
            cmd.particles.push_back(
                {Quad{center - hx - hy, center + hx - hy, center + hx + hy, center - hx + hy}, p.color});
        }
        // Every particle may have been skipped. The command is still the last one, as nothing else
        // is added in the loop, so it can be taken back.
        if (cmd.particles.empty()) out.DropLast();
    }

    const Camera& _camera;
    const World& _world;
    const Letterbox& _letterbox;
    glm::mat4 _viewProjection;
};

bool IsDrawable(const Camera* camera) { return camera && camera->IsActiveAndEnabled(); }

}  // namespace

DrawList::DrawList() : _scratch(std::make_unique<Scratch>()) {}

// Defined here because Scratch is a complete type only in this file, and the unique_ptr needs that
// to delete it.
DrawList::~DrawList() = default;

DrawCommand& DrawList::Add(eDrawKind kind) {
    // Slots beyond _count are left from earlier builds and are used again before a new one is
    // made. That is why each field below is reset; the sprite is not, and must be read only when
    // hasSprite is set.
    if (_count == _commands.size()) _commands.emplace_back();
    DrawCommand& cmd = _commands[_count++];
    cmd.kind = kind;
    cmd.color = glm::vec4(1.0f);
    cmd.quad = Quad{};
    cmd.hasSprite = false;
    cmd.text.clear();
    cmd.fontPixels = 0;
    cmd.bold = false;
    cmd.alignment = eTextAlign::Center;
    cmd.particles.clear();
    return cmd;
}

// Compares exactly, with no tolerance: the slightest change of scale or offset moves every pixel
// position.
bool DrawList::SameOutput(const DrawList& other) const {
    const Letterbox& a = _box;
    const Letterbox& b = other._box;
    return a.outputWidth == b.outputWidth && a.outputHeight == b.outputHeight && a.scale == b.scale &&
           a.offset == b.offset && a.referenceWidth == b.referenceWidth && a.referenceHeight == b.referenceHeight;
}

bool DrawList::SamePicture(const DrawList& other) const {
    // Both lists must have the same commands in the same order; a different length also answers
    // false.
    return SameOutput(other) && std::equal(begin(), end(), other.begin(), other.end());
}

void DrawList::Build(const World& world, const Letterbox& letterbox) {
    // Only the count goes back to 0; the commands stay as slots for Add.
    _count = 0;
    _box = letterbox;
    Scratch& s = *_scratch;
    s.worldItems.clear();
    s.screenCanvases.clear();
    s.next = 0;
    world.LoadedScenes(s.scenes);
    for (Scene* scene : s.scenes) {
        world.RootObjects(*scene, s.roots);
        // The numbering is not restarted between scenes, so ties are decided in favour of earlier
        // scenes being painted first.
        for (GameObject* root : s.roots) Scan(s, *root, false);
    }

    s.bases.clear();
    s.others.clear();
    Camera* main = Camera::Main(world);
    // The main camera is drawn first whatever its depth, and the other base cameras follow by
    // rising depth. It is left out of the second list so that it is not drawn twice.
    if (main && main->renderType == eCameraRenderType::Base) s.bases.push_back(main);
    world.ForEachObjectOfType<Camera>([&](Camera& c) {
        if (&c != main && c.renderType == eCameraRenderType::Base) s.others.push_back(&c);
    });
    InsertionSort(s.others, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    s.bases.insert(s.bases.end(), s.others.begin(), s.others.end());

    // Lower sorting orders are painted first. The hierarchy number settles ties, since std::sort
    // alone could swap equal canvases from one frame to the next.
    std::sort(s.screenCanvases.begin(), s.screenCanvases.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder != b.first->sortingOrder ? a.first->sortingOrder < b.first->sortingOrder
                                                              : a.second < b.second;
    });

    const auto drawScreenCanvas = [&](const Canvas& canvas) {
        // Each axis is scaled by itself: a 540 x 960 reference on a 1080 x 1920 screen doubles
        // both, while another aspect ratio is stretched to fill.
        const glm::vec2 toScreen(world.ScreenWidth() / canvas.referenceResolution.x,
                                 world.ScreenHeight() / canvas.referenceResolution.y);
        EmitCanvas(world, s, *this, canvas, [&](glm::vec2 p) { return letterbox.ToOutput(p * toScreen); });
    };
    const auto drawCamera = [&](const Camera& camera) {
        const CameraPass pass(camera, world, letterbox);
        s.visible.clear();
        for (const WorldItem& item : s.worldItems)
            if (pass.Sees(item.component->GetGameObject()))
                s.visible.emplace_back(&item, pass.Distance(item.component->GetTransform().Position()));
        // Sorting order comes first, then the farther item, then hierarchy order. An item of order
        // 1 at distance 50 is therefore painted over one of order 0 at distance 2.
        std::sort(s.visible.begin(), s.visible.end(), [](const auto& a, const auto& b) {
            if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
            if (a.second != b.second) return a.second > b.second;
            return a.first->order < b.first->order;
        });
        // Emitting a world-space canvas does not touch the visible list, so it can be walked as it is.
        for (const auto& [item, distance] : s.visible) pass.Emit(*item, s, *this);
        // Canvases tied to this camera come after its world items and cover them, but an overlay
        // camera drawn later still paints over both.
        for (const auto& [canvas, order] : s.screenCanvases)
            if (canvas->renderMode == eCanvasRenderMode::ScreenSpaceCamera && canvas->worldCamera.Get() == &camera)
                drawScreenCanvas(*canvas);
    };

    for (Camera* base : s.bases) {
        if (base->clearColor) {
            DrawCommand& clear = Add(eDrawKind::Clear);
            // The background's own alpha is ignored, so a clear is opaque.
            clear.color = glm::vec4(glm::vec3(base->backgroundColor), 1.0f);
        }
        drawCamera(*base);
        // Stacked cameras follow their base in stack order and add no clear, so they paint on top
        // of it. Empty references, disabled cameras and cameras not of the overlay type are passed
        // over.
        for (const Ref<Camera>& stacked : base->cameraStack)
            if (Camera* overlay = stacked.Get();
                IsDrawable(overlay) && overlay->renderType == eCameraRenderType::Overlay)
                drawCamera(*overlay);
    }
    // These cover everything the cameras drew. A canvas meant for a camera that is gone or
    // disabled is drawn here as well, so that it does not vanish.
    for (const auto& [canvas, order] : s.screenCanvases)
        if (canvas->renderMode == eCanvasRenderMode::ScreenSpaceOverlay || !IsDrawable(canvas->worldCamera.Get()))
            drawScreenCanvas(*canvas);
}

}  // namespace engine::sdl
