#pragma once
// A particle system: a UI element that emits short-lived sprites from a shape and moves, sizes,
// colours and turns them over their lives. It plays for a duration (once or looping), emits at
// a rate and in bursts, and draws every live particle as one quad of the draw list (one batch
// per texture). Its own random source, seeded per play, makes a run repeatable.
//
// Time: it advances in its late step by the game's frame time × `m_simulationSpeed`; Simulate()
// advances it by hand. Space: particles live in the emitter's own space (they follow it) or in
// the root canvas's space (canvas units; they stay where they were emitted).
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Random.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <vector>

namespace Engine
{

class Canvas;

/// A value over a particle's life (0 = born, 1 = gone), linear between keys; no keys is 1.
struct ParticleCurveKey
{
    float time { 0 };
    float value { 1 };
    static void Describe(RecordBuilder<ParticleCurveKey>& record);
};

struct ParticleColorKey
{
    float time { 0 };
    Color color { Color::White() };
    static void Describe(RecordBuilder<ParticleColorKey>& record);
};

struct ParticleAlphaKey
{
    float time { 0 };
    float alpha { 1 };
    static void Describe(RecordBuilder<ParticleAlphaKey>& record);
};

/// Colour keys and alpha keys over life, each linear between its keys (none: white, opaque).
struct ParticleGradient
{
    std::vector<ParticleColorKey> colorKeys;
    std::vector<ParticleAlphaKey> alphaKeys;
    Color Evaluate(float t) const;
    static void Describe(RecordBuilder<ParticleGradient>& record);
};

/// `count` particles (a random whole number in [minCount, maxCount]) at `time` seconds into each
/// run of the duration, repeated `cycles` times `interval` seconds apart.
struct ParticleBurst
{
    float time { 0 };
    int minCount { 10 };
    int maxCount { 10 };
    int cycles { 1 };
    float interval { 0.1f };
    static void Describe(RecordBuilder<ParticleBurst>& record);
};

enum class ParticleShape
{
    Point,     ///< every particle starts at the emitter
    Circle,    ///< inside a circle of `m_shapeRadius` (or on its rim)
    Rectangle, ///< inside `m_shapeSize` (or on its border)
    Edge,      ///< on a line of `m_shapeSize.x` along the emitter's x axis
};

enum class ParticleSpace
{
    Local, ///< particles move with the emitter
    World, ///< particles stay in the root canvas where they were born
};

enum class ParticleSheetMode
{
    OverLifetime, ///< the frames play once (or `m_sheetCycles` times) over each particle's life
    Speed,        ///< the frames play at `m_sheetFps`
    RandomFrame,  ///< each particle keeps one random frame
};

class ParticleSystem : public Graphic
{
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    ParticleSystem();

    // -- main -------------------------------------------------------------------------------
    /// Seconds one run emits for.
    float m_duration { 1.0f };
    bool m_loop { false };
    /// Seconds between Play() and the first emission.
    float m_startDelay { 0 };
    /// A looping system starts as if it had already run one whole duration.
    bool m_prewarm { false };
    bool m_playOnEnable { true };
    /// The most particles alive at once; more are not emitted.
    int m_maxParticles { 200 };
    ParticleSpace m_simulationSpace { ParticleSpace::Local };
    /// Multiplies the time it advances by.
    float m_simulationSpeed { 1.0f };
    /// Seeds each play; 0 takes a seed from the engine's random source (seed that for a repeatable run).
    uint32_t m_randomSeed { 0 };
    /// Draw at `m_sortingOrder` of its own instead of in its canvas's place.
    bool m_overrideSorting { false };
    int m_sortingOrder { 0 };

    // -- each particle at birth (min, max: a uniform pick between) --------------------------
    Vec2 m_startLifetime { 1, 1 };
    /// Canvas units per second.
    Vec2 m_startSpeed { 100, 100 };
    /// Canvas units (the sprite frame's height; its width keeps the frame's proportions).
    Vec2 m_startSize { 24, 24 };
    /// Degrees, counter-clockwise.
    Vec2 m_startRotation { 0, 0 };
    /// Degrees per second.
    Vec2 m_startSpin { 0, 0 };
    /// A pick between the two colours (the same colour twice: that colour).
    Color m_startColor { Color::White() };
    Color m_startColor2 { Color::White() };
    /// When not empty, each particle takes one of these colours instead (confetti's paper).
    std::vector<Color> m_startPalette;

    // -- emission -------------------------------------------------------------------------
    /// Particles per second while a run lasts.
    float m_rateOverTime { 10 };
    std::vector<ParticleBurst> m_bursts;

    // -- shape and direction --------------------------------------------------------------
    ParticleShape m_shape { ParticleShape::Point };
    float m_shapeRadius { 0 };
    Vec2 m_shapeSize { 0, 0 };
    /// Start on the circle's rim or the rectangle's border instead of anywhere inside.
    bool m_emitFromEdge { false };
    /// Direction of flight in degrees (0 = right, 90 = up), and the spread around it (degrees,
    /// the whole cone's width; 360 is every direction).
    float m_direction { 90 };
    float m_spread { 0 };
    /// Fly away from the shape's centre (circle and rectangle) instead of along `m_direction`.
    bool m_radial { false };

    // -- over life ------------------------------------------------------------------------
    /// Canvas units per second squared (negative y falls).
    Vec2 m_gravity { 0, 0 };
    /// Fraction of the speed lost per second (exponential; 0 keeps it).
    float m_drag { 0 };
    std::vector<ParticleCurveKey> m_sizeOverLife;
    ParticleGradient m_colorOverLife;
    /// Point each particle's top along its flight (drops, streaks); its rotation adds to that.
    bool m_alignToVelocity { false };
    /// Turns per second of a paper-like flip (the width swings through zero); 0 is none.
    float m_flutter { 0 };

    // -- look -----------------------------------------------------------------------------
    /// Null draws plain squares of the colour.
    std::shared_ptr<Sprite> m_sprite;
    /// The sprite's region split into a grid of frames, read left to right, top to bottom.
    int m_sheetColumns { 1 };
    int m_sheetRows { 1 };
    /// Frames in use (0: the whole grid).
    int m_sheetFrameCount { 0 };
    ParticleSheetMode m_sheetMode { ParticleSheetMode::OverLifetime };
    float m_sheetCycles { 1 };
    float m_sheetFps { 10 };

    // -- control --------------------------------------------------------------------------
    /// Starts a run (from the beginning when it had stopped), with its children's.
    void Play(bool withChildren = true);
    /// Stops emitting; with `clear` the particles go at once, else they live out their lives.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle (emission goes on if playing).
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (beyond the schedule), within `m_maxParticles`.
    void Emit(int count);
    /// Advances by `seconds`, children included when asked; with `restart` it first starts a
    /// new run. Playing or stopped stays as it was (a stopped system's particles still move).
    void Simulate(float seconds, bool withChildren = true, bool restart = false);
    /// Whether it is emitting or has live particles (children's included when asked).
    bool IsAlive(bool withChildren = true) const;
    /// Whether a run is under way (between Play and Stop or the end of a run that does not loop).
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const;
    int GetParticleCount() const { return int(m_particles.size()); }
    /// Seconds into the current run (the start delay not counted).
    float GetTime() const { return m_time; }

    bool OverridesSorting(int& order) const override;
    void BuildDraw(DrawList& list, const Affine2D& world, const Rect& local, float alpha, UISystem& ui) override;
    /// Particles never take pointer hits: an effect over a button leaves the button tappable.
    bool HitsLocalPoint(Vec2, const Rect&) const override { return false; }

    struct Particle
    {
        Vec2 position;
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation; // degrees
        float spin;     // degrees per second
        float phase;    // flutter phase, turns
        Color color;
        int frame;
    };
    const std::vector<Particle>& GetParticles() const { return m_particles; }

protected:
    void CreationStep() override;
    void EnableStep() override;
    void LateStep() override;

private:
    template <typename Fn>
    void ForSelfAndChildren(bool withChildren, Fn&& fn) const;
    void Restart();
    /// Advances this system alone, in steps of at most 1/30 s.
    void Advance(float seconds);
    void Step(float dt);
    /// The births due in the next `dt` of the run (and the run's end or its loop).
    void Schedule(float dt);
    void EmitWindow(float from, float to);
    void Spawn(int count);
    /// The emitter's space → the simulation space (identity for local space).
    Affine2D EmitterToSimulation() const;
    int FrameCount() const;

    std::vector<Particle> m_particles;
    Random m_random;
    float m_time { 0 };
    float m_delayLeft { 0 };
    float m_emitCarry { 0 };
    bool m_playing { false };
    bool m_emitting { false };
    bool m_atRunStart { false };
    // The emitter's placement for this step's births, worked out once per step that emits.
    Affine2D m_spawnMap;
};

} // namespace Engine
