#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderers.h"

namespace engine::sdl {

namespace {

enum class eWorldItem { Sprite, Mesh, Particles, Canvas };

struct WorldItem {
    eWorldItem type;
    Component* component;
    int order;
    int sortingOrder;
};

// The loaded scenes in hierarchy order: what is active, and where each renderer and root canvas sits.
struct SceneScan {
    std::vector<WorldItem> worldItems;
    std::vector<std::pair<Canvas*, int>> screenCanvases;
    int next = 0;

    void Walk(GameObject& go) {
        if (!go.ActiveInHierarchy()) return;
        const int order = next++;
        for (const auto& owned : go.Components()) {
            Component* c = owned.get();
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c))
                worldItems.push_back({eWorldItem::Sprite, c, order, s->sortingOrder});
            else if (auto* m = dynamic_cast<MeshRenderer*>(c))
                worldItems.push_back({eWorldItem::Mesh, c, order, m->sortingOrder});
            else if (dynamic_cast<ParticleSystem*>(c))
                worldItems.push_back({eWorldItem::Particles, c, order, 0});
            else if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && Canvas::Of(go) == canvas) {
                if (canvas->renderMode == eCanvasRenderMode::WorldSpace)
                    worldItems.push_back({eWorldItem::Canvas, c, order, canvas->sortingOrder});
                else
                    screenCanvases.emplace_back(canvas, order);
            }
        }
        for (Transform* child : go.GetTransform().Children()) Walk(child->GetGameObject());
    }
};

// Maps a point in canvas units (y up) to output pixels.
using CanvasMapping = std::function<glm::vec2(glm::vec2)>;

Quad RectQuad(const Rect& r, const CanvasMapping& map) {
    return {map({r.x, r.y + r.height}), map({r.x + r.width, r.y + r.height}), map({r.x + r.width, r.y}),
            map({r.x, r.y})};
}

void CollectGraphics(GameObject& go, std::vector<Graphic*>& out) {
    if (!go.ActiveInHierarchy()) return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled()) out.push_back(g);
    for (Transform* child : go.GetTransform().Children()) CollectGraphics(child->GetGameObject(), out);
}

void EmitCanvas(const Canvas& canvas, const CanvasMapping& map, std::vector<DrawCommand>& out) {
    std::vector<Graphic*> graphics;
    CollectGraphics(canvas.GetGameObject(), graphics);
    for (Graphic* g : graphics) {
        const RectTransform* rt = g->GetGameObject().GetRectTransform();
        if (!rt) continue;
        glm::vec4 color = g->color;
        color.a *= UIQueries::GroupAlpha(g->GetGameObject());
        if (color.a <= 0.0f) continue;
        Rect r = UIQueries::ScreenRect(*rt);
        if (r.width <= 0 || r.height <= 0) continue;
        DrawCommand cmd;
        cmd.color = color;
        if (auto* image = dynamic_cast<Image*>(g)) {
            if (image->sprite && image->preserveAspect && image->sprite->kind == eSpriteKind::Emoji) {
                // Emoji pictures are square; fit them inside the rectangle.
                const float side = std::min(r.width, r.height);
                r = Rect{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
            }
            cmd.kind = image->sprite ? eDrawKind::Picture : eDrawKind::Fill;
            cmd.sprite = image->sprite;
            cmd.quad = RectQuad(r, map);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty()) continue;
            cmd.kind = eDrawKind::Text;
            cmd.quad = RectQuad(r, map);
            cmd.text = text->text;
            cmd.bold = text->bold;
            cmd.alignment = text->alignment;
            cmd.fontPixels = text->fontSize * glm::length(cmd.quad[3] - cmd.quad[0]) / r.height;
        } else {
            continue;
        }
        out.push_back(std::move(cmd));
    }
}

class CameraPass {
public:
    CameraPass(const Camera& camera, const World& world, const Letterbox& letterbox)
        : _camera(camera),
          _world(world),
          _letterbox(letterbox),
          _viewProjection(camera.ProjectionMatrix() * camera.ViewMatrix()) {}

    bool Project(const glm::vec3& p, glm::vec2& out) const {
        const glm::vec4 clip = _viewProjection * glm::vec4(p, 1.0f);
        if (clip.w <= 0.0f) return false;
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        out = _letterbox.ToOutput(
            {(ndc.x + 1.0f) * 0.5f * _world.ScreenWidth(), (ndc.y + 1.0f) * 0.5f * _world.ScreenHeight()});
        return true;
    }
    bool InDepthRange(const glm::vec3& p) const {
        const glm::vec4 clip = _viewProjection * glm::vec4(p, 1.0f);
        return clip.w > 0.0f && std::abs(clip.z / clip.w) <= 1.0f;
    }
    bool ProjectQuad(const glm::mat4& model, glm::vec2 size, Quad& quad) const {
        const glm::vec2 h = size * 0.5f;
        const glm::vec3 local[4] = {{-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}};
        if (!InDepthRange(glm::vec3(model * glm::vec4(0, 0, 0, 1)))) return false;
        for (int i = 0; i < 4; ++i)
            if (!Project(glm::vec3(model * glm::vec4(local[i], 1.0f)), quad[static_cast<size_t>(i)])) return false;
        return true;
    }
    float Distance(const glm::vec3& p) const {
        const glm::vec3 forward = _camera.GetTransform().Rotation() * glm::vec3(0, 0, -1);
        return glm::dot(p - _camera.GetTransform().Position(), forward);
    }
    bool Sees(const GameObject& go) const {
        const int layer = go.Layer();
        return layer >= 0 && layer < 32 && (_camera.cullingMask & (1u << layer)) != 0;
    }

    void Emit(const WorldItem& item, std::vector<DrawCommand>& out) const {
        switch (item.type) {
            case eWorldItem::Sprite: {
                const auto& s = static_cast<const SpriteRenderer&>(*item.component);
                DrawCommand cmd;
                cmd.kind = eDrawKind::Picture;
                cmd.sprite = s.sprite;
                cmd.color = s.color;
                if (s.sprite && cmd.color.a > 0 && ProjectQuad(s.GetTransform().LocalToWorldMatrix(), s.size, cmd.quad))
                    out.push_back(std::move(cmd));
                break;
            }
            case eWorldItem::Mesh: {
                const auto& m = static_cast<const MeshRenderer&>(*item.component);
                if (!m.material) break;
                DrawCommand cmd;
                cmd.kind = m.material->mainTexture ? eDrawKind::Picture : eDrawKind::Fill;
                cmd.sprite = m.material->mainTexture;
                cmd.color = m.material->color;
                if (cmd.color.a > 0 && ProjectQuad(m.GetTransform().LocalToWorldMatrix(), m.size, cmd.quad))
                    out.push_back(std::move(cmd));
                break;
            }
            case eWorldItem::Particles:
                EmitParticles(static_cast<const ParticleSystem&>(*item.component), out);
                break;
            case eWorldItem::Canvas: {
                const auto& canvas = static_cast<const Canvas&>(*item.component);
                if (!InDepthRange(canvas.GetTransform().Position())) break;
                const glm::mat4 model = canvas.GetTransform().LocalToWorldMatrix();
                EmitCanvas(
                    canvas,
                    [&](glm::vec2 p) {
                        glm::vec2 o(0.0f);
                        Project(glm::vec3(model * glm::vec4(p, 0.0f, 1.0f)), o);
                        return o;
                    },
                    out);
                break;
            }
        }
    }

private:
    void EmitParticles(const ParticleSystem& ps, std::vector<DrawCommand>& out) const {
        if (ps.Particles().empty()) return;
        DrawCommand cmd;
        cmd.kind = eDrawKind::Particles;
        cmd.sprite = ps.sprite;
        const glm::vec3 up = _camera.GetTransform().Rotation() * glm::vec3(0, 1, 0);
        // Plain pieces and shapes are paper strips; emoji pictures keep their square.
        const float aspect = ps.sprite && ps.sprite->kind == eSpriteKind::Emoji ? 1.0f : 0.6f;
        cmd.particles.reserve(ps.Particles().size());
        for (const Particle& p : ps.Particles()) {
            glm::vec2 center, top;
            if (!InDepthRange(p.position) || !Project(p.position, center) || !Project(p.position + up * p.size, top))
                continue;
            const float side = glm::length(top - center);
            if (side < 0.5f) continue;
            const float angle = glm::radians(p.rotation);
            const glm::vec2 ax(std::cos(angle), std::sin(angle));
            const glm::vec2 ay(-ax.y, ax.x);
            const glm::vec2 hx = ax * (side * 0.5f);
            const glm::vec2 hy = ay * (side * aspect * 0.5f);
            cmd.particles.push_back(
                {Quad{center - hx - hy, center + hx - hy, center + hx + hy, center - hx + hy}, p.color});
        }
        if (!cmd.particles.empty()) out.push_back(std::move(cmd));
    }

    const Camera& _camera;
    const World& _world;
    const Letterbox& _letterbox;
    glm::mat4 _viewProjection;
};

bool IsDrawable(const Camera* camera) { return camera && camera->IsActiveAndEnabled(); }

}  // namespace

std::vector<DrawCommand> BuildDrawList(const World& world, const Letterbox& letterbox) {
    SceneScan scan;
    for (Scene* scene : world.LoadedScenes())
        for (GameObject* root : scene->RootObjects()) scan.Walk(*root);

    std::vector<Camera*> bases;
    Camera* main = Camera::Main(world);
    if (main && main->renderType == eCameraRenderType::Base) bases.push_back(main);
    std::vector<Camera*> others;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c != main && c->renderType == eCameraRenderType::Base) others.push_back(c);
    std::stable_sort(others.begin(), others.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    bases.insert(bases.end(), others.begin(), others.end());

    const auto bySortingOrder = [](const std::pair<Canvas*, int>& a, const std::pair<Canvas*, int>& b) {
        return a.first->sortingOrder != b.first->sortingOrder ? a.first->sortingOrder < b.first->sortingOrder
                                                              : a.second < b.second;
    };
    std::sort(scan.screenCanvases.begin(), scan.screenCanvases.end(), bySortingOrder);

    std::vector<DrawCommand> out;
    const auto drawScreenCanvas = [&](const Canvas& canvas) {
        const glm::vec2 toScreen(world.ScreenWidth() / canvas.referenceResolution.x,
                                 world.ScreenHeight() / canvas.referenceResolution.y);
        EmitCanvas(
            canvas, [&](glm::vec2 p) { return letterbox.ToOutput(p * toScreen); }, out);
    };
    const auto drawCamera = [&](const Camera& camera) {
        const CameraPass pass(camera, world, letterbox);
        std::vector<std::pair<const WorldItem*, float>> visible;
        for (const WorldItem& item : scan.worldItems)
            if (pass.Sees(item.component->GetGameObject()))
                visible.emplace_back(&item, pass.Distance(item.component->GetTransform().Position()));
        std::sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) {
            if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
            if (a.second != b.second) return a.second > b.second;
            return a.first->order < b.first->order;
        });
        for (const auto& [item, distance] : visible) pass.Emit(*item, out);
        for (const auto& [canvas, order] : scan.screenCanvases)
            if (canvas->renderMode == eCanvasRenderMode::ScreenSpaceCamera && canvas->worldCamera.Get() == &camera)
                drawScreenCanvas(*canvas);
    };

    for (Camera* base : bases) {
        if (base->clearColor) {
            DrawCommand clear;
            clear.kind = eDrawKind::Clear;
            clear.color = glm::vec4(glm::vec3(base->backgroundColor), 1.0f);
            out.push_back(clear);
        }
        drawCamera(*base);
        for (const Ref<Camera>& stacked : base->cameraStack)
            if (Camera* overlay = stacked.Get();
                IsDrawable(overlay) && overlay->renderType == eCameraRenderType::Overlay)
                drawCamera(*overlay);
    }
    for (const auto& [canvas, order] : scan.screenCanvases)
        if (canvas->renderMode == eCanvasRenderMode::ScreenSpaceOverlay || !IsDrawable(canvas->worldCamera.Get()))
            drawScreenCanvas(*canvas);
    return out;
}

}  // namespace engine::sdl
