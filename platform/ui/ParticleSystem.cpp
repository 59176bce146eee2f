/*
 * Simulates short-lived particles and turns them into textured quads. Play resets the run through
 * Restart; each frame LateStep passes scaled time to Advance, which cuts it into short steps. A
 * step first lets Schedule find the births due, which go through EmitWindow to Spawn, then ages,
 * moves and removes particles. BuildDraw only reads the resulting list. Births rely on m_spawnMap
 * being current, so both Schedule and Emit set it before Spawn runs. The control methods share one
 * walk that can cover the systems on child objects too.
 */
#include "platform/ui/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
/// Long steps (a stall, a prewarm, a manual simulate) are cut into steps of at most this.
constexpr float kMaxStep = 1.0f / 30.0f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Color Lerp(Color a, Color b, float t)
{
    return { Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t) };
}

/// The value of keys with a `time` member at t, linear between them, clamped at the ends.
template <typename Key, typename Get, typename T>
T Sample(const std::vector<Key>& keys, float t, Get get, T none)
{
    // Keys must be in ascending time order, since the first key at or after t ends the search. Two
    // keys at the same time make a hard step: t on that time reads the first, and anything later
    // starts from the second.
    if (keys.empty())
        return none;
    if (t <= keys.front().time)
        return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time)
        {
            float span = keys[i].time - keys[i - 1].time;
            // With keys (0, 1) and (0.5, 3), t = 0.25 gives f = 0.5 and a value of 2.
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Lerp(get(keys[i - 1]), get(keys[i]), f);
        }
    return get(keys.back());
}

float Pick(Random& random, Vec2 range) { return Lerp(range.x, range.y, random.Value()); }

/// The root canvas above `object`'s element: canvas units → screen pixels.
Affine2D RootCanvasMap(const SceneObject& object)
{
    // No canvas above gives the identity map. Otherwise nested canvases are climbed to the
    // outermost one, whose scale and pixel area set the mapping.
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    if (!canvas)
        return {};
    const Canvas* root = canvas;
    while (const Canvas* parent = root->GetParentCanvas())
        root = parent;
    float scale = root->GetScaleFactor();
    Rect area = root->GetPixelRect();
    // The canvas origin is the centre of its pixel area: at scale 2 on an 800 by 600 area starting
    // at (0, 0), the point (10, 5) maps to (420, 310).
    return { scale, 0, 0, scale, area.x + area.width * 0.5f, area.y + area.height * 0.5f };
}

} // namespace

void ParticleCurveKey::Describe(RecordBuilder<ParticleCurveKey>& record)
{
    record.Field("time", &ParticleCurveKey::time).Field("value", &ParticleCurveKey::value);
}

void ParticleColorKey::Describe(RecordBuilder<ParticleColorKey>& record)
{
    record.Field("time", &ParticleColorKey::time).Field("color", &ParticleColorKey::color);
}

void ParticleAlphaKey::Describe(RecordBuilder<ParticleAlphaKey>& record)
{
    record.Field("time", &ParticleAlphaKey::time).Field("alpha", &ParticleAlphaKey::alpha);
}

void ParticleGradient::Describe(RecordBuilder<ParticleGradient>& record)
{
    record.Field("colorKeys", &ParticleGradient::colorKeys).Field("alphaKeys", &ParticleGradient::alphaKeys);
}

Color ParticleGradient::Evaluate(float t) const
{
    // The alpha of the colour keys is overwritten on the next line, so opacity over life comes
    // from the alpha keys alone.
    Color color = Sample(colorKeys, t, [](const ParticleColorKey& k) { return k.color; }, Color::White());
    color.a = Sample(alphaKeys, t, [](const ParticleAlphaKey& k) { return k.alpha; }, 1.0f);
    return color;
}

void ParticleBurst::Describe(RecordBuilder<ParticleBurst>& record)
{
    record.Field("time", &ParticleBurst::time)
        .Field("minCount", &ParticleBurst::minCount)
        .Field("maxCount", &ParticleBurst::maxCount)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
}

// Lists the settings only. Run state such as the live particles, the clock and the emission carry
// is not described here, and a new setting needs its own entry.
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type)
{
    type.Name("Engine.ParticleSystem")
        .Base<Graphic>()
        .Field("m_duration", &ParticleSystem::m_duration)
        .Field("m_loop", &ParticleSystem::m_loop)
        .Field("m_startDelay", &ParticleSystem::m_startDelay)
        .Field("m_prewarm", &ParticleSystem::m_prewarm)
        .Field("m_playOnEnable", &ParticleSystem::m_playOnEnable)
        .Field("m_maxParticles", &ParticleSystem::m_maxParticles)
        .Field("m_simulationSpace", &ParticleSystem::m_simulationSpace)
        .Field("m_simulationSpeed", &ParticleSystem::m_simulationSpeed)
        .Field("m_randomSeed", &ParticleSystem::m_randomSeed)
        .Field("m_overrideSorting", &ParticleSystem::m_overrideSorting)
        .Field("m_sortingOrder", &ParticleSystem::m_sortingOrder)
        .Field("m_startLifetime", &ParticleSystem::m_startLifetime)
        .Field("m_startSpeed", &ParticleSystem::m_startSpeed)
        .Field("m_startSize", &ParticleSystem::m_startSize)
        .Field("m_startRotation", &ParticleSystem::m_startRotation)
        .Field("m_startSpin", &ParticleSystem::m_startSpin)
        .Field("m_startColor", &ParticleSystem::m_startColor)
        .Field("m_startColor2", &ParticleSystem::m_startColor2)
        .Field("m_startPalette", &ParticleSystem::m_startPalette)
        .Field("m_rateOverTime", &ParticleSystem::m_rateOverTime)
        .Field("m_bursts", &ParticleSystem::m_bursts)
        .Field("m_shape", &ParticleSystem::m_shape)
        .Field("m_shapeRadius", &ParticleSystem::m_shapeRadius)
        .Field("m_shapeSize", &ParticleSystem::m_shapeSize)
        .Field("m_emitFromEdge", &ParticleSystem::m_emitFromEdge)
        .Field("m_direction", &ParticleSystem::m_direction)
        .Field("m_spread", &ParticleSystem::m_spread)
        .Field("m_radial", &ParticleSystem::m_radial)
        .Field("m_gravity", &ParticleSystem::m_gravity)
        .Field("m_drag", &ParticleSystem::m_drag)
        .Field("m_sizeOverLife", &ParticleSystem::m_sizeOverLife)
        .Field("m_colorOverLife", &ParticleSystem::m_colorOverLife)
        .Field("m_flutter", &ParticleSystem::m_flutter)
        .Field("m_alignToVelocity", &ParticleSystem::m_alignToVelocity)
        .Field("m_sprite", &ParticleSystem::m_sprite)
        .Field("m_sheetColumns", &ParticleSystem::m_sheetColumns)
        .Field("m_sheetRows", &ParticleSystem::m_sheetRows)
        .Field("m_sheetFrameCount", &ParticleSystem::m_sheetFrameCount)
        .Field("m_sheetMode", &ParticleSystem::m_sheetMode)
        .Field("m_sheetCycles", &ParticleSystem::m_sheetCycles)
        .Field("m_sheetFps", &ParticleSystem::m_sheetFps);
}

ParticleSystem::ParticleSystem() { m_raycastTarget = false; }

void ParticleSystem::CreationStep()
{
    // The whole budget up front: a steady run never grows the list.
    m_particles.reserve(size_t(std::max(0, m_maxParticles)));
}

void ParticleSystem::EnableStep()
{
    // Starts this system alone, since systems on child objects have their own enable step and
    // their own m_playOnEnable.
    if (m_playOnEnable && !m_playing)
        Play(false);
}

void ParticleSystem::LateStep()
{
    // A stopped system keeps advancing while particles remain, which is how Stop without clear
    // lets them live out their lives.
    if (!m_playing && m_particles.empty())
        return;
    Advance(GetClock().DeltaTime() * m_simulationSpeed);
}

namespace
{
/// Every particle system on `object` and below it, inactive ones too (a copy going back to
/// its pool is stopped after it was deactivated).
template <typename Fn>
void ForEachSystemBelow(const SceneObject& object, Fn& fn)
{
    // An object's own systems are visited before those of its children, depth first.
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
        if (auto* system = dynamic_cast<ParticleSystem*>(object.GetComponentAt(i)); system && !system->IsDestroyed())
            fn(*system);
    for (size_t i = 0; i < object.GetChildCount(); ++i)
        if (const SceneObject* child = object.GetChild(i); child && !child->IsDestroyed())
            ForEachSystemBelow(*child, fn);
}
} // namespace

template <typename Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) const
{
    // Without a scene object there is no tree to walk, so only this system is visited, whatever
    // the flag says.
    if (!withChildren || !GetSceneObject())
    {
        // The cast lets the const IsAlive share this walk with methods that change the system.
        fn(const_cast<ParticleSystem&>(*this));
        return;
    }
    // The walk starts at this object, so it reaches this system and any other particle system on
    // the same object.
    ForEachSystemBelow(*GetSceneObject(), fn);
}

void ParticleSystem::Restart()
{
    m_particles.clear();
    // m_maxParticles may have been raised since creation, so the space is checked again at each
    // start.
    if (m_particles.capacity() < size_t(std::max(0, m_maxParticles)))
        m_particles.reserve(size_t(std::max(0, m_maxParticles)));
    // A fixed seed replays the same random picks on each run. Seed 0 draws a new one from the
    // engine's source and so advances that source.
    uint32_t seed = m_randomSeed != 0 ? m_randomSeed : GetRandom().NextUInt();
    m_random.Seed(seed);
    m_time = 0;
    // Drops the fraction of a particle left from the last run, which would otherwise bring the
    // first birth forward.
    m_emitCarry = 0;
    m_delayLeft = std::max(0.0f, m_startDelay);
    m_atRunStart = true;
    m_playing = true;
    m_emitting = true;
}

void ParticleSystem::Play(bool withChildren)
{
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        // A system already playing is left alone, but the walk still goes on to the others. One
        // whose run has ended starts over, and Restart removes the particles it still had.
        if (system.m_playing)
            return;
        system.Restart();
        if (system.m_prewarm && system.m_loop && system.m_duration > 0)
        {
            // As if one whole run had gone by: the delay is spent and the first particles aged.
            system.m_delayLeft = 0;
            // Takes the duration as it is, without m_simulationSpeed, and runs it in the usual
            // short steps, so a long duration costs many steps in this one call.
            system.Advance(system.m_duration);
        }
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& system) {
        system.m_playing = false;
        system.m_emitting = false;
        if (clear)
            system.m_particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.m_particles.clear(); });
}

void ParticleSystem::Emit(int count)
{
    // Spawn reads m_spawnMap, which Schedule refreshes only in steps that emit. Without this line
    // a stopped or moved emitter would use an old placement.
    m_spawnMap = EmitterToSimulation();
    Spawn(count);
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart)
{
    ForSelfAndChildren(withChildren, [seconds, restart](ParticleSystem& system) {
        if (restart)
        {
            system.Restart();
            if (system.m_prewarm && system.m_loop && system.m_duration > 0)
            {
                system.m_delayLeft = 0;
                system.Advance(system.m_duration);
            }
        }
        // The seconds are not scaled by m_simulationSpeed and come on top of a prewarm: a 2 s
        // duration and 0.5 s asked for advance 2.5 s in all.
        system.Advance(seconds);
    });
}

// Also true during the start delay, before anything is born, so IsAlive does not report a delayed
// effect as finished.
bool ParticleSystem::IsEmitting() const { return m_playing && m_emitting; }

bool ParticleSystem::IsAlive(bool withChildren) const
{
    bool alive = false;
    ForSelfAndChildren(withChildren, [&alive](const ParticleSystem& system) {
        alive = alive || system.IsEmitting() || !system.m_particles.empty();
    });
    return alive;
}

bool ParticleSystem::OverridesSorting(int& order) const
{
    // The order is written even when the result is false, so callers must check the result before
    // using it.
    order = m_sortingOrder;
    return m_overrideSorting;
}

void ParticleSystem::Advance(float seconds)
{
    // Written as a negation so that NaN is turned away along with zero and negative time.
    if (!(seconds > 0))
        return;
    while (seconds > 0)
    {
        // A frame of 0.05 s runs as one step of 1/30 s and one of 1/60 s.
        float dt = std::min(seconds, kMaxStep);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Step(float dt)
{
    // Births first, so what is born at the window's start lives the whole step.
    Schedule(dt);
    // Age and move what lives; the dead leave by swapping with the last.
    const float keep = m_drag > 0 ? std::exp(-m_drag * dt) : 1.0f;
    for (size_t i = 0; i < m_particles.size();)
    {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime)
        {
            // i stays put because the particle moved into this slot has not been stepped yet.
            // Removal changes the order of the list, and with it the order of drawing.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity is updated before position, so the move already includes this step's gravity
        // and drag.
        p.velocity = (p.velocity + m_gravity * dt) * keep;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
}

void ParticleSystem::Schedule(float dt)
{
    if (!m_playing || !m_emitting)
        return;
    if (m_delayLeft > 0)
    {
        // A step that outlasts the delay gives its remainder to the run: with 0.01 s of delay
        // left, a 0.03 s step emits for 0.02 s.
        if (dt <= m_delayLeft)
        {
            m_delayLeft -= dt;
            return;
        }
        dt -= m_delayLeft;
        m_delayLeft = 0;
    }
    // The lower bound keeps a zero or negative duration from reaching fmod as its divisor.
    const float duration = std::max(m_duration, 0.0001f);
    float from = m_time;
    float to = m_time + dt;
    m_spawnMap = EmitterToSimulation();
    if (to < duration)
    {
        EmitWindow(from, to);
        m_time = to;
        return;
    }
    // The window is cut at the run's end, so a burst timed exactly at the duration still fires.
    EmitWindow(from, duration);
    if (!m_loop)
    {
        // Only emission ends here; LateStep goes on until the last particle has died.
        m_time = duration;
        m_emitting = false;
        m_playing = false;
        return;
    }
    // A loop starts the next run at once; what is left of the step belongs to it.
    float rest = std::fmod(to - duration, duration);
    // Set again so that bursts at time 0 fire in each loop. With a duration of 1, a step from 0.99
    // to 1.02 emits for (0.99, 1] and then for the first 0.02 s of the next run.
    m_atRunStart = true;
    EmitWindow(0, rest);
    m_time = rest;
}

void ParticleSystem::EmitWindow(float from, float to)
{
    // The emissions due in (from, to]; those at exactly 0 with the first window of a run.
    const bool runStart = m_atRunStart;
    m_atRunStart = false;
    int count = 0;
    if (m_rateOverTime > 0)
    {
        // Fractions carry over between steps: at 10 a second, steps of 1/30 s add a third each, so
        // one particle is born every third step.
        m_emitCarry += m_rateOverTime * (to - from);
        // A hair of slack, so ten a second for a second of steps is ten, not nine.
        int whole = int(m_emitCarry + 1e-4f);
        m_emitCarry -= float(whole);
        count += whole;
    }
    for (const ParticleBurst& burst : m_bursts)
        for (int cycle = 0; cycle < std::max(1, burst.cycles); ++cycle)
        {
            // A burst at 0.5 with 3 cycles and an interval of 0.2 fires at 0.5, 0.7 and 0.9.
            // Cycles that fall after the duration never come due.
            float at = burst.time + float(cycle) * std::max(0.0f, burst.interval);
            // The window leaves out its start and includes its end, so a time on the border of two
            // windows fires once.
            bool due = (at > from && at <= to) || (runStart && at <= 0);
            if (due)
                count += burst.maxCount > burst.minCount ? m_random.Range(burst.minCount, burst.maxCount + 1)
                                                         : burst.minCount;
        }
    Spawn(count);
}

Affine2D ParticleSystem::EmitterToSimulation() const
{
    // Local particles are stored in the emitter's own space, and BuildDraw applies the emitter's
    // transform to them later.
    if (m_simulationSpace == ParticleSpace::Local)
        return {};
    const UIRect* rect = GetSceneObject()->GetComponentInParent<UIRect>();
    if (!rect)
        return {};
    Affine2D canvasInverse;
    if (!RootCanvasMap(*GetSceneObject()).Inverse(canvasInverse))
        return {};
    // Goes from the emitter to screen pixels, then back through the root canvas map into canvas
    // units. If that map cannot be inverted, the identity is used instead.
    return canvasInverse * rect->GetWorldMatrix().ToAffine2D();
}

void ParticleSystem::Spawn(int count)
{
    // Births beyond the room are dropped, not kept for later: with 190 of 200 alive, a burst of 50
    // adds 10. If the limit was lowered below the live count, room is negative and the loop does
    // not run.
    const int room = std::max(0, m_maxParticles) - int(m_particles.size());
    count = std::min(count, room);
    const int frames = FrameCount();
    for (int n = 0; n < count; ++n)
    {
        Vec2 offset {};
        // Stays zero for Point and Edge, so m_radial has no effect on them and they fly along
        // m_direction.
        Vec2 outward { 0, 0 };
        switch (m_shape)
        {
        case ParticleShape::Point: break;
        case ParticleShape::Circle:
        {
            float angle = m_random.Value() * 2 * kPi;
            // The square root spreads starts evenly over the area: half the radius encloses a
            // quarter of the disc, and a pick of 0.25 gives exactly half the radius.
            float radius = m_emitFromEdge ? m_shapeRadius : m_shapeRadius * std::sqrt(m_random.Value());
            outward = { std::cos(angle), std::sin(angle) };
            offset = outward * radius;
            break;
        }
        case ParticleShape::Rectangle:
        {
            float hx = m_shapeSize.x * 0.5f, hy = m_shapeSize.y * 0.5f;
            if (m_emitFromEdge)
            {
                // A point on the border, each side in proportion to its length.
                float perimeter = 2 * (m_shapeSize.x + m_shapeSize.y);
                // Walks the border from the lower-left corner, each test taking off the side just
                // passed. For a 4 by 2 shape, at = 5 passes the bottom and is 1 along the right
                // side, giving (2, 0).
                float at = m_random.Value() * perimeter;
                if (at < m_shapeSize.x)
                    offset = { -hx + at, -hy };
                else if ((at -= m_shapeSize.x) < m_shapeSize.y)
                    offset = { hx, -hy + at };
                else if ((at -= m_shapeSize.y) < m_shapeSize.x)
                    offset = { hx - at, hy };
                else
                    offset = { -hx, hy - (at - m_shapeSize.x) };
            }
            else
                offset = { Lerp(-hx, hx, m_random.Value()), Lerp(-hy, hy, m_random.Value()) };
            float length = offset.Length();
            // A start exactly at the centre has no outward direction, so straight up is used.
            outward = length > 0 ? offset * (1.0f / length) : Vec2 { 0, 1 };
            break;
        }
        case ParticleShape::Edge: offset = { Lerp(-0.5f, 0.5f, m_random.Value()) * m_shapeSize.x, 0 }; break;
        }
        // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to
        // 120 degrees.
        float angle = (m_direction + (m_random.Value() - 0.5f) * m_spread) * kDegrees;
        Vec2 direction { std::cos(angle), std::sin(angle) };
        if (m_radial && (outward.x != 0 || outward.y != 0))
        {
            // Away from the centre, still spread around that way.
            float base = std::atan2(outward.y, outward.x) + (m_random.Value() - 0.5f) * m_spread * kDegrees;
            direction = { std::cos(base), std::sin(base) };
        }
        // For a fixed seed, the number and order of the random draws in this loop decide the
        // result, so adding or moving one changes the look of seeded effects.
        float speed = Pick(m_random, m_startSpeed);

        Particle p {};
        p.position = m_spawnMap.Apply(offset);
        // Directions turn and stretch with the emitter, like its shape.
        Vec2 v = direction * speed;
        // Uses only the map's linear part, because its translation would add the emitter's
        // position to the speed.
        p.velocity = { m_spawnMap.a * v.x + m_spawnMap.c * v.y, m_spawnMap.b * v.x + m_spawnMap.d * v.y };
        p.age = 0;
        // The minimum keeps BuildDraw's age / lifetime from dividing by zero.
        p.lifetime = std::max(0.001f, Pick(m_random, m_startLifetime));
        p.size = Pick(m_random, m_startSize);
        p.rotation = Pick(m_random, m_startRotation);
        p.spin = Pick(m_random, m_startSpin);
        p.phase = m_random.Value();
        p.color = m_startPalette.empty() ? Lerp(m_startColor, m_startColor2, m_random.Value())
                                         : m_startPalette[size_t(m_random.Range(0, int(m_startPalette.size())))];
        // The other sheet modes work out their frame while drawing, so they store 0 here.
        p.frame = m_sheetMode == ParticleSheetMode::RandomFrame && frames > 1 ? m_random.Range(0, frames) : 0;
        m_particles.push_back(p);
    }
}

int ParticleSystem::FrameCount() const
{
    int grid = std::max(1, m_sheetColumns) * std::max(1, m_sheetRows);
    // A 4 by 4 grid has 16 frames: a count of 10 uses the first 10, while 0 or 20 uses all 16.
    return m_sheetFrameCount > 0 ? std::min(m_sheetFrameCount, grid) : grid;
}

void ParticleSystem::BuildDraw(DrawList& list, const Affine2D& world, const Rect&, float alpha, UISystem&)
{
    if (m_particles.empty())
        return;
    // World particles are already in root canvas units, so the emitter's own transform must not be
    // applied to them again.
    const Affine2D map = m_simulationSpace == ParticleSpace::Local ? world : RootCanvasMap(*GetSceneObject());
    const Sprite* sprite = m_sprite.get();
    const std::shared_ptr<Texture> none;
    const std::shared_ptr<Texture>& texture = sprite ? sprite->GetTexture() : none;
    const int columns = std::max(1, m_sheetColumns), rows = std::max(1, m_sheetRows);
    const int frames = FrameCount();
    // The region in texture coordinates and one frame's share of it.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float aspect = 1;
    if (sprite)
    {
        sprite->GetUv(u0, v0, u1, v1);
        RectI region = sprite->GetRegion();
        // Proportions of one frame, not of the whole region: 200 by 100 pixels in 4 columns and 1
        // row gives 50 / 100 = 0.5.
        if (region.height > 0)
            aspect = (float(region.width) / float(columns)) / (float(region.height) / float(rows));
    }
    const float du = (u1 - u0) / float(columns), dv = (v1 - v0) / float(rows);
    const Color tint = m_color * m_tint;

    DrawQuad quad;
    for (const Particle& p : m_particles)
    {
        // Stays below 1, since Step removes a particle once its age reaches its lifetime.
        const float t = p.age / p.lifetime;
        Color color = p.color * m_colorOverLife.Evaluate(t) * tint;
        color.a *= alpha;
        if (color.a <= 0.0f)
            continue;
        const float size = p.size * Sample(m_sizeOverLife, t, [](const ParticleCurveKey& k) { return k.value; }, 1.0f);
        if (size <= 0.0f)
            continue;
        float hx = size * aspect * 0.5f, hy = size * 0.5f;
        // A negative cosine mirrors the quad, like the back of a turning piece of paper. The
        // random phase keeps particles from flipping together.
        if (m_flutter != 0)
            hx *= std::cos((p.phase + p.age * m_flutter) * 2 * kPi);
        float angle = p.rotation * kDegrees;
        // A quarter turn is taken off because an unrotated particle's top points up, so one flying
        // straight up gets no extra turn. At zero velocity only its own rotation applies.
        if (m_alignToVelocity && (p.velocity.x != 0 || p.velocity.y != 0))
            angle += std::atan2(p.velocity.y, p.velocity.x) - kPi * 0.5f;
        const float c = std::cos(angle), s = std::sin(angle);
        // Half-width and half-height axes after rotation; adding and subtracting them gives the
        // corners from bottom left, counter-clockwise, the order the texture coordinates below
        // must match.
        const Vec2 ax { c * hx, s * hx }, ay { -s * hy, c * hy };
        const Vec2 corners[4] = { p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay };
        for (int i = 0; i < 4; ++i)
            quad.corners[size_t(i)] = map.Apply(corners[i]);

        int frame = p.frame;
        // With 4 frames and 1 cycle, t = 0.6 gives floor(2.4) = 2. With 2 cycles it gives
        // floor(4.8) = 4, which wraps to frame 0.
        if (frames > 1 && m_sheetMode == ParticleSheetMode::OverLifetime)
            frame = int(std::floor(t * std::max(0.0f, m_sheetCycles) * float(frames))) % frames;
        else if (frames > 1 && m_sheetMode == ParticleSheetMode::Speed)
            frame = int(std::floor(p.age * std::max(0.0f, m_sheetFps))) % frames;
        // Frames count along a row first: in 4 columns, frame 5 is column 1, row 1.
        const int column = frame % columns, row = frame / columns;
        const float fu0 = u0 + du * float(column), fu1 = fu0 + du;
        const float fv0 = v0 + dv * float(row), fv1 = fv0 + dv;
        // Bottom corners read the frame's lower rows (v grows downwards).
        quad.uvs = { Vec2 { fu0, fv1 }, Vec2 { fu1, fv1 }, Vec2 { fu1, fv0 }, Vec2 { fu0, fv0 } };
        quad.texture = texture;
        quad.color = color;
        list.AddQuad(quad);
    }
}

} // namespace Engine
