/*
 * Turns a world into JSON: a header with frame, times and scenes, then one record per object with
 * its screen rectangle and component state. Each loaded scene's roots are walked depth-first by a
 * writer that collects the cameras and layer names once, so one snapshot measures its objects with
 * the same views. The tree form and the text form are built from the same header and records, and
 * the file form writes that text. A rectangle comes from the canvas layout, else from renderers,
 * else from a box collider, and is null when nothing lands on the screen.
 */
#include "engine/Snapshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/Describe.h"
#include "engine/Layers.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/UI.h"

namespace engine {

namespace {

// Screen bounds of projected points; empty while nothing was added or a point lies behind the camera.
class Bounds {
public:
    void Add(glm::vec2 p) {
        _lo = glm::min(_lo, p);
        _hi = glm::max(_hi, p);
        _any = true;
    }
    // Sticky: one failed point voids the whole rectangle, even if good points are added before or
    // after it.
    void Fail() { _failed = true; }
    void Merge(const std::optional<Rect>& r) {
        if (!r) return;
        Add({r->x, r->y});
        Add({r->x + r->width, r->y + r->height});
    }
    std::optional<Rect> Get() const {
        if (!_any || _failed) return std::nullopt;
        return Rect{_lo.x, _lo.y, _hi.x - _lo.x, _hi.y - _lo.y};
    }

private:
    // The inverted infinities let the first point replace both ends through min and max: adding
    // (3, 4) alone gives a rectangle at (3, 4) of zero size.
    glm::vec2 _lo{std::numeric_limits<float>::infinity()};
    glm::vec2 _hi{-std::numeric_limits<float>::infinity()};
    bool _any = false;
    bool _failed = false;
};

// One camera as the frame draws it: its view-projection onto the reference screen.
struct CameraView {
    // Borrowed, as the mask is read from the camera at each query; a view must not outlive its
    // camera.
    const Camera* camera;
    glm::mat4 viewProjection;

    bool Sees(const GameObject& go) const {
        // The range test comes first because shifting by a negative amount or by 32 and more is
        // undefined. Layer 5 tests mask bit 1u << 5.
        const int layer = go.Layer();
        return layer >= 0 && layer < 32 && (camera->cullingMask & (1u << layer)) != 0;
    }
    void Project(const glm::vec3& p, glm::vec2 screen, Bounds& bounds) const {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // At w = 0 the division has no result, and at a negative w it would mirror the point to
        // the opposite side of the screen.
        if (clip.w <= 0.0f) return bounds.Fail();
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // Maps -1..1 to 0..screen, so ndc.x = 0.5 on a screen 1000 wide gives 750. The y axis is
        // not flipped.
        bounds.Add({(ndc.x + 1.0f) * 0.5f * screen.x, (ndc.y + 1.0f) * 0.5f * screen.y});
    }
    void ProjectQuad(const glm::mat4& model, glm::vec2 size, glm::vec2 screen, Bounds& bounds) const {
        // The quad is centred on the model's origin in its local XY plane. All four corners are
        // projected because rotation or perspective can make any of them the extreme one.
        const glm::vec2 h = size * 0.5f;
        for (const glm::vec2 corner : {glm::vec2(-h.x, h.y), glm::vec2(h.x, h.y), glm::vec2(h.x, -h.y), -h})
            Project(glm::vec3(model * glm::vec4(corner, 0.0f, 1.0f)), screen, bounds);
    }
};

// What every rectangle of one snapshot is measured with: the cameras in drawing order and the main camera.
class RectContext {
public:
    explicit RectContext(const World& world) : _screen(world.ScreenWidth(), world.ScreenHeight()) {
        const auto view = [](const Camera& c) { return CameraView{&c, c.ProjectionMatrix() * c.ViewMatrix()}; };
        const Camera* main = Camera::Main(world);
        // Base cameras go first in the list in the order main, then the rest by depth; lookups
        // take the first match, so this order decides which camera measures an object.
        std::vector<const Camera*> bases;
        if (main && main->renderType == eCameraRenderType::Base) bases.push_back(main);
        std::vector<const Camera*> others;
        for (const Camera* c : world.FindObjectsOfType<Camera>())
            if (c != main && c->renderType == eCameraRenderType::Base) others.push_back(c);
        // Stable, so cameras of equal depth keep the order in which they were found and do not
        // swap between runs of the sort.
        std::stable_sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
        bases.insert(bases.end(), others.begin(), others.end());
        for (const Camera* base : bases) {
            _drawing.push_back(view(*base));
            for (const Ref<Camera>& stacked : base->cameraStack)
                if (const Camera* overlay = stacked.Get();
                    overlay && overlay->IsActiveAndEnabled() && overlay->renderType == eCameraRenderType::Overlay)
                    _drawing.push_back(view(*overlay));
        }
        // Kept apart from the drawing list, since a main camera that is not a base camera is not
        // put there as a base. Colliders are measured with this view.
        if (main) _main = view(*main);
    }

    std::optional<Rect> Of(const GameObject& go) const {
        std::optional<Rect> r = MeasureOf(go);
        // A rectangle is dropped only when wholly outside: x = -30 with width 20 ends at -10 and
        // goes, while x = -10 with width 20 stays, unclipped. NaN passes every comparison here as
        // false, hence the finiteness test on the sum.
        if (!r || r->x + r->width < 0 || r->x > _screen.x || r->y + r->height < 0 || r->y > _screen.y ||
            !std::isfinite(r->x + r->y + r->width + r->height))
            return std::nullopt;
        return r;
    }

private:
    std::optional<Rect> MeasureOf(const GameObject& go) const {
        // A RectTransform outside any canvas falls through to the renderer and collider cases.
        if (const RectTransform* rt = go.GetRectTransform())
            if (const Canvas* canvas = Canvas::Of(go)) return UiRect(*rt, *canvas);
        Bounds renderers;
        bool hasRenderer = false;
        // May be null when no camera draws the layer; renderers are then still noted but add no
        // points.
        const CameraView* camera = DrawingCamera(go);
        for (const auto& owned : go.Components()) {
            const Component* c = owned.get();
            if (const auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
                hasRenderer = true;
                if (camera) camera->ProjectQuad(s->GetTransform().LocalToWorldMatrix(), s->size, _screen, renderers);
            } else if (const auto* m = dynamic_cast<const MeshRenderer*>(c)) {
                hasRenderer = true;
                if (camera) camera->ProjectQuad(m->GetTransform().LocalToWorldMatrix(), m->size, _screen, renderers);
            } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
                hasRenderer = true;
                if (camera)
                    for (const Particle& p : ps->Particles())
                        for (const float d : {-0.5f, 0.5f})
                            camera->Project(p.position + glm::vec3(d * p.size, d * p.size, 0.0f), _screen, renderers);
            }
        }
        // An object with a renderer stops here even without bounds, for example a particle system
        // with no particles, so its collider is not reported in place of something that is not
        // drawn.
        if (hasRenderer) return renderers.Get();
        if (const auto* box = go.GetComponent<BoxCollider>(); box && _main) {
            Bounds bounds;
            const glm::mat4 model = box->GetTransform().LocalToWorldMatrix();
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i pick the sign on x, y and z: i = 5 (binary 101) gives
                // (0.5, -0.5, 0.5).
                const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
                _main->Project(glm::vec3(model * glm::vec4(box->center + corner * box->size, 1.0f)), _screen, bounds);
            }
            return bounds.Get();
        }
        return std::nullopt;
    }

    // Screen-space canvases fill the reference screen; world-space ones are seen through a camera.
    std::optional<Rect> UiRect(const RectTransform& rt, const Canvas& canvas) const {
        const Rect r = UIQueries::ScreenRect(rt);
        if (canvas.renderMode != eCanvasRenderMode::WorldSpace) {
            // Converts canvas units to screen units per axis: a 1920 wide screen over a 960 wide
            // reference gives 2, so x = 100 becomes 200. The lower bound keeps a zero reference
            // size from dividing by zero.
            const glm::vec2 scale = _screen / glm::max(canvas.referenceResolution, glm::vec2(1e-6f));
            return Rect{r.x * scale.x, r.y * scale.y, r.width * scale.x, r.height * scale.y};
        }
        // The canvas object's layer chooses the camera, not the layer of the element being
        // measured.
        const CameraView* camera = DrawingCamera(canvas.GetGameObject());
        if (!camera) return std::nullopt;
        const glm::mat4 model = canvas.GetTransform().LocalToWorldMatrix();
        Bounds bounds;
        for (const glm::vec2 p : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y), glm::vec2(r.x, r.y + r.height),
                                  glm::vec2(r.x + r.width, r.y + r.height)})
            camera->Project(glm::vec3(model * glm::vec4(p, 0.0f, 1.0f)), _screen, bounds);
        return bounds.Get();
    }

    // The first camera of the frame that draws the object's layer.
    const CameraView* DrawingCamera(const GameObject& go) const {
        for (const CameraView& v : _drawing)
            if (v.Sees(go)) return &v;
        return nullptr;
    }

    glm::vec2 _screen;
    std::vector<CameraView> _drawing;
    std::optional<CameraView> _main;
};

// Rounded to a given number of decimals; the double then prints as that short decimal.
double Rounded(double value, double scale) { return std::round(value * scale) / scale; }

// Pixels to a hundredth, whole ones written without a fraction.
nlohmann::ordered_json Pixels(double value) {
    const double r = Rounded(value, 100);
    // The size limit keeps the cast within int64_t and sends infinity to the plain return. 12.004
    // becomes 12 and 12.346 becomes 12.35; -0.001 rounds to negative zero, which the cast writes
    // as 0.
    if (r == std::floor(r) && std::abs(r) < 1e15) return static_cast<int64_t>(r);
    return r;
}

nlohmann::ordered_json RectJson(const std::optional<Rect>& r) {
    if (!r) return nullptr;
    return {Pixels(r->x), Pixels(r->y), Pixels(r->width), Pixels(r->height)};
}

// The world's layer names; a world that never asked for its layer table has only the built-in ones, read from a
// table of our own so that the snapshot does not make one in the world.
class LayerNames {
public:
    // The pointer refers either to the world's own table or to the one held below, which must live
    // as long as this object.
    explicit LayerNames(const World& world) : _layers(world.FindSystem<Layers>()) {
        if (!_layers) {
            _builtIn = std::make_unique<Layers>(const_cast<World&>(world));
            _layers = _builtIn.get();
        }
    }
    std::string Of(int layer) const {
        const std::string_view name = _layers->LayerToName(layer);
        // A layer without a name is written as its number, such as "9".
        return name.empty() ? std::to_string(layer) : std::string(name);
    }

private:
    const Layers* _layers;
    std::unique_ptr<Layers> _builtIn;
};

nlohmann::ordered_json Components(const GameObject& go) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::unordered_map<std::string, int> seen;
    for (const auto& owned : go.Components()) {
        const Component& c = *owned;
        // A component on its way out is left out while its object stays. When the object itself is
        // going, its components are still listed. Skipped ones do not use up a "#" number.
        if (c.IsDestroyRequested() && !go.IsDestroyRequested()) continue;
        std::string key = c.ClassName();
        // A second component of the same class is listed as "Class#2".
        if (const int n = ++seen[key]; n > 1) key += "#" + std::to_string(n);
        nlohmann::json fields = nlohmann::json::object();
        try {
            c.Describe(fields);
        } catch (const std::exception& e) {
            // Replaces whatever was filled in before the throw, so one failing component costs
            // only its own fields and the snapshot goes on.
            fields = {{"describeError", e.what()}};
        }
        out[key] = std::move(fields);
    }
    return out;
}

class Writer {
public:
    explicit Writer(const World& world) : _rects(world), _layers(world) {}

    // Appends the object before its children, so a parent's record precedes its descendants'.
    // Paths join names, as in "Menu/Panel/Button"; siblings of the same name share a path.
    // Inactive objects are recorded too, with "active" false.
    void Walk(const GameObject& go, const std::string& scene, const std::string& parentPath,
              std::vector<nlohmann::ordered_json>& out) const {
        const std::string path = parentPath.empty() ? go.Name() : parentPath + "/" + go.Name();
        nlohmann::ordered_json o;
        o["id"] = go.InstanceId();
        o["scene"] = scene;
        o["path"] = path;
        o["active"] = go.ActiveInHierarchy();
        o["layer"] = _layers.Of(go.Layer());
        o["tag"] = go.Tag();
        o["rect"] = RectJson(_rects.Of(go));
        o["components"] = Components(go);
        out.push_back(std::move(o));
        for (const Transform* child : go.GetTransform().Children()) Walk(child->GetGameObject(), scene, path, out);
    }

private:
    RectContext _rects;
    LayerNames _layers;
};

nlohmann::ordered_json Header(const World& world) {
    nlohmann::ordered_json s;
    s["frame"] = world.GetTime().FrameCount();
    // Six decimals hide binary noise: 0.30000000000000004 is written as 0.3.
    s["time"] = Rounded(world.GetTime().GameTime(), 1e6);
    s["unscaledTime"] = Rounded(world.GetTime().UnscaledTime(), 1e6);
    s["screen"] = {Pixels(world.ScreenWidth()), Pixels(world.ScreenHeight())};
    s["activeScene"] = world.ActiveScene() ? nlohmann::ordered_json(world.ActiveScene()->Name()) : nullptr;
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const Scene* scene : world.LoadedScenes()) scenes.push_back(scene->Name());
    s["scenes"] = std::move(scenes);
    s["flow"] = world.CurrentFlowName().empty() ? nullptr : nlohmann::ordered_json(world.CurrentFlowName());
    s["appPaused"] = world.ApplicationPaused();
    return s;
}

std::vector<nlohmann::ordered_json> Objects(const World& world) {
    const Writer writer(world);
    std::vector<nlohmann::ordered_json> out;
    for (const Scene* scene : world.LoadedScenes())
        for (const GameObject* root : scene->RootObjects()) writer.Walk(*root, scene->Name(), "", out);
    return out;
}

// Names and texts that are not valid UTF-8 are written with replacement characters rather than refused.
std::string Dump(const nlohmann::ordered_json& value) {
    // Indent -1 puts the value on a single line, which the one-object-per-line text relies on;
    // line breaks inside strings are escaped. The false leaves non-ASCII characters unescaped.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

nlohmann::ordered_json Snapshot::Take(const World& world) {
    nlohmann::ordered_json s = Header(world);
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (auto& o : Objects(world)) objects.push_back(std::move(o));
    s["objects"] = std::move(objects);
    return s;
}

std::string Snapshot::Text(const World& world) {
    const nlohmann::ordered_json header = Header(world);
    std::string text = Dump(header);
    // Removes the closing brace. The header always has keys, so the comma that follows is valid
    // JSON.
    text.pop_back();  // reopen the header object for the objects
    text += ",\"objects\":[";
    const auto objects = Objects(world);
    for (size_t i = 0; i < objects.size(); ++i) {
        // The separator leads each record, so no comma trails the last one.
        text += i == 0 ? "\n  " : ",\n  ";
        text += Dump(objects[i]);
    }
    text += objects.empty() ? "]}\n" : "\n]}\n";
    return text;
}

void Snapshot::Write(const World& world, const std::filesystem::path& file) {
    // Built before the file is opened, so an exception while describing the world leaves an
    // existing file untouched.
    const std::string text = Text(world);
    std::error_code ec;
    // The error code is not examined here: if the directory could not be made, opening the file
    // fails and the check at the end throws.
    if (const auto dir = file.parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write failure is already in the stream's state when it
    // is tested.
    out.close();
    if (!out) throw SnapshotError(fmt::format("the scene snapshot '{}' cannot be written", file.string()));
}

// Collects the cameras anew on each call, which adds up when measuring many objects.
std::optional<Rect> Snapshot::ScreenRect(const GameObject& object) { return RectContext(object.GetWorld()).Of(object); }

std::filesystem::path Snapshot::FrameFileName(const std::filesystem::path& dir, int64_t frame) {
    // Frame 42 gives "frame-000042.json". The padding keeps names in frame order up to 999999;
    // larger numbers are written in full.
    return dir / fmt::format("frame-{:06d}.json", frame);
}

}  // namespace engine
