// The game's sounds. Each is drawn sample by sample from a few parts: sine
// partials ringing down (steel), a plucked string (the bow), noise through
// swept filters (the rush of a fireball, its burst, the wind), a buzzing
// voice through the resonances of a throat (the cries) and a horn's tones
// (the calls). Integer arithmetic throughout: a signal is a number of
// about +-32768, filter coefficients and envelopes are fixed-point
// fractions, and the noise is our own shift-register generator.
#include "tools/mkdata/sounds.h"

#include "session/base/say.h"
#include "session/figures/sound_files.h"
#include "tools/datafiles/datafiles.h"
#include "tools/mkdata/art.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

namespace mk {

namespace {

constexpr int RATE = SOUND_RATE;
constexpr int64_t ONE = 1 << 15;   // full scale of a signal and of an envelope
using Wave = std::vector<int64_t>;

int ms(int milliseconds) { return static_cast<int>(static_cast<int64_t>(RATE) * milliseconds / 1000); }

// ---- Oscillators --------------------------------------------------------

// A turn of phase is 2^32; the table holds 4096 steps of a turn, the
// quarter turn summed from the sine's series in 28-bit fixed point and the
// rest by symmetry.
constexpr int SINE_STEPS = 4096;

std::array<int, SINE_STEPS + 1> make_sine_table()
{
    std::array<int, SINE_STEPS + 1> t{};
    const int64_t HALF_PI = 421657428;   // pi / 2 * 2^28
    const int quarter = SINE_STEPS / 4;
    for (int i = 0; i <= quarter; i++) {
        int64_t x = HALF_PI * i / quarter;
        int64_t x2 = (x * x) >> 28;
        int64_t term = x, sum = x;
        for (int k = 1; k <= 7; k++) {
            term = -((term * x2) >> 28) / ((2 * k) * (2 * k + 1));
            sum += term;
        }
        t[i] = static_cast<int>((sum * 32767 + (int64_t{1} << 27)) >> 28);
    }
    for (int i = 0; i <= quarter; i++) {
        t[SINE_STEPS / 2 - i] = t[i];
        t[SINE_STEPS / 2 + i] = -t[i];
        t[SINE_STEPS - i] = -t[i];
    }
    return t;
}

const std::array<int, SINE_STEPS + 1> SINE = make_sine_table();

// -32767..32767.
int64_t sine(uint32_t phase)
{
    uint32_t i = phase >> 20, frac = (phase >> 4) & 0xFFFF;
    int64_t a = SINE[i], b = SINE[i + 1];
    return a + (((b - a) * frac) >> 16);
}

// The phase step of a tone, in thousandths of a hertz.
uint32_t step_of(int64_t milli_hz)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(milli_hz) << 32) / (static_cast<uint64_t>(RATE) * 1000));
}
constexpr int64_t HZ = 1000;

int64_t saw(uint32_t phase) { return static_cast<int64_t>(phase >> 16) - 32768; }

int64_t triangle(uint32_t phase)
{
    int64_t p = phase >> 15;   // 0..131071
    return p < 65536 ? p - 32768 : 98303 - p;
}

// A sawtooth without the overtones above the highest one a sample rate of
// 22 050 carries, summed from its partials (at most `partials`).
int64_t soft_saw(uint32_t phase, uint32_t step, int partials)
{
    int64_t sum = 0;
    for (int k = 1; k <= partials && static_cast<uint64_t>(step) * k < 0x70000000u; k++)
        sum += sine(phase * static_cast<uint32_t>(k)) / k;
    return sum;
}

// Our own white noise: a 32-bit shift register, -32768..32767.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    int64_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<int64_t>(s >> 16) - 32768;
    }
    // 0..n-1.
    int below(int n) { return static_cast<int>((static_cast<uint64_t>(next() + 32768) * n) >> 16); }
};

// ---- Envelopes -----------------------------------------------------------

// Falls by 1/tau of itself each sample: to about a third in tau samples.
struct Decay {
    int64_t level = ONE << 15;
    int64_t tau;
    explicit Decay(int tau_samples) : tau(std::max(1, tau_samples)) {}
    int64_t next()
    {
        int64_t v = level >> 15;
        level -= level / tau;
        return v;
    }
};

// 0 before a, rising to ONE at b.
int64_t rise(int i, int a, int b)
{
    if (i <= a)
        return 0;
    if (i >= b)
        return ONE;
    return ONE * (i - a) / (b - a);
}

// ONE before a, falling to 0 at b.
int64_t fall(int i, int a, int b) { return ONE - rise(i, a, b); }

int64_t mul(int64_t signal, int64_t fraction) { return (signal * fraction) >> 15; }

// ---- Filters -------------------------------------------------------------

// One pole: smooths away what lies above its cutoff.
struct LowPass {
    int64_t y = 0;   // the output, in 1/65536
    int64_t a = 65536;
    void cutoff(int64_t hz)
    {
        int64_t w = hz * 411775 / RATE;   // 2 pi f / rate, in 1/65536
        a = w * 65536 / (65536 + w);
    }
    int64_t run(int64_t x)
    {
        y += ((x * 65536 - y) * a) >> 16;
        return y >> 16;
    }
};

// A resonant filter with low, band and high outputs; `damping` is the
// inverse of its sharpness, in 1/65536.
struct Resonator {
    int64_t low = 0, band = 0, high = 0;
    int64_t f = 0, q = 65536;
    void tune(int64_t hz, int64_t damping)
    {
        hz = std::clamp<int64_t>(hz, 20, 4000);
        f = sine(step_of(hz * HZ) / 2) * 4;   // 2 sin(pi f / rate)
        q = damping;
    }
    void run(int64_t x)
    {
        low += (f * band) >> 16;
        high = x - low - ((q * band) >> 16);
        band += (f * high) >> 16;
    }
};

// Takes away what the signal holds steadily (the offset of a buzz).
struct DcBlock {
    int64_t x1 = 0, y1 = 0;
    int64_t run(int64_t x)
    {
        int64_t y = x - x1 + ((y1 * 65208) >> 16);
        x1 = x;
        y1 = y;
        return y;
    }
};

// A tone whose pitch glides: each sample it goes 1/tau of the way to the
// pitch it is sent to.
struct Glide {
    int64_t step, target, tau;
    Glide(int64_t milli_hz, int tau_samples) : step(step_of(milli_hz)), target(step), tau(std::max(1, tau_samples)) {}
    void to(int64_t milli_hz) { target = step_of(milli_hz); }
    uint32_t next()
    {
        step += (target - step) / tau;
        return static_cast<uint32_t>(step);
    }
};

// ---- Finishing -------------------------------------------------------------

// Without its offset, faded in over its first millisecond and out over its
// last `fade` samples (so that it neither starts nor stops with a click),
// scaled so that its loudest sample is `peak`.
std::vector<int16_t> finish(Wave w, int64_t peak, int fade = ms(8), int fade_in = ms(1))
{
    DcBlock dc;
    for (int64_t &v : w)
        v = dc.run(v);
    int n = static_cast<int>(w.size());
    for (int i = 0; i < std::min(n, fade_in); i++)
        w[i] = w[i] * i / fade_in;
    for (int i = std::max(0, n - fade); i < n; i++)
        w[i] = w[i] * (n - i) / fade;
    int64_t loudest = 1;
    for (int64_t v : w)
        loudest = std::max(loudest, v < 0 ? -v : v);
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); i++)
        out[i] = static_cast<int16_t>(w[i] * peak / loudest);
    return out;
}

constexpr int64_t PEAK = 29000;   // about 1 dB under full scale

// ---- The sounds ------------------------------------------------------------

struct partial {
    int64_t milli_hz;
    int amplitude;   // in 1/100
    int decay_ms;
};

// Steel struck: partials ringing down, a crack of noise, a scrape.
Wave steel(int length_ms, const std::vector<partial> &partials, int crack_ms, int crack_hz, int scrape_hz, int thud_hz,
           uint32_t seed)
{
    int n = ms(length_ms);
    Wave w(n);
    for (const partial &p : partials) {
        Decay env(ms(p.decay_ms));
        uint32_t phase = 0, step = step_of(p.milli_hz);
        for (int i = 0; i < n; i++, phase += step)
            w[i] += mul(sine(phase), env.next()) * p.amplitude / 100;
    }
    Noise noise(seed);
    Decay crack(ms(crack_ms)), scrape(ms(28)), thud(ms(45));
    LowPass crack_tone;
    crack_tone.cutoff(crack_hz);
    Resonator ring;
    ring.tune(scrape_hz, 20000);
    Glide thud_pitch(thud_hz * HZ, ms(60));
    thud_pitch.to(thud_hz * HZ * 2 / 3);
    uint32_t thud_phase = 0;
    for (int i = 0; i < n; i++) {
        int64_t x = noise.next();
        int64_t attack = rise(i, 0, ms(1));
        w[i] += mul(mul(crack_tone.run(x), crack.next()), attack) * 9 / 10;
        ring.run(x);
        w[i] += mul(ring.band / 3, mul(scrape.next(), attack)) * 4 / 10;
        if (thud_hz) {
            thud_phase += thud_pitch.next();
            w[i] += mul(sine(thud_phase), thud.next()) * 6 / 10;
        }
    }
    return w;
}

// The player's swords: bright, high, ringing.
Wave sword_player()
{
    return steel(
        380, {{1480 * HZ, 100, 75}, {1487 * HZ, 45, 85}, {3286 * HZ, 60, 45}, {5047 * HZ, 40, 28}, {7208 * HZ, 25, 18}},
        6, 9000, 3600, 0, 0x51d3a7u);
}

// The computer's swords: lower, heavier, with a thud.
Wave sword_computer()
{
    return steel(420, {{980 * HZ, 100, 95}, {1490 * HZ, 70, 70}, {2264 * HZ, 50, 45}, {3058 * HZ, 35, 30}}, 10, 2200,
                 1900, 130, 0x0c0ffeeu);
}

// A bowstring let go: a plucked string with the body's thrum, and the
// arrow's hiss as it leaves.
Wave bow()
{
    int n = ms(400);
    Wave w(n);
    Noise noise(0xb0b0u);
    // The string: a loop as long as one period, filled with noise and
    // smoothed a little on each time round.
    const int period = RATE / 118;
    std::vector<int64_t> loop(period);
    LowPass soft;
    soft.cutoff(3000);
    for (int64_t &v : loop)
        v = soft.run(noise.next());
    Decay string(ms(90)), body(ms(60)), hiss(ms(50));
    Glide body_pitch(150 * HZ, ms(40));
    body_pitch.to(105 * HZ);
    uint32_t body_phase = 0;
    Resonator air;
    for (int i = 0; i < n; i++) {
        int k = i % period, next = (k + 1) % period;
        int64_t out = loop[k];
        loop[k] = (loop[k] + loop[next]) * 254 / 512;
        w[i] += mul(out, string.next());
        body_phase += body_pitch.next();
        w[i] += mul(sine(body_phase), body.next()) * 7 / 10;
        air.tune(2600 - 1800 * std::min(i, ms(160)) / ms(160), 40000);
        air.run(noise.next());
        w[i] += mul(mul(air.band, hiss.next()), rise(i, ms(5), ms(30))) * 3 / 10;
    }
    return w;
}

// The player's caster's bolt: a falling, buzzing zap with sparks.
Wave bolt()
{
    int n = ms(380);
    Wave w(n);
    Noise noise(0x2a7e11u);
    Glide pitch(1900 * HZ, ms(70));
    pitch.to(330 * HZ);
    uint32_t phase = 0, wobble = 0;
    const uint32_t wobble_step = step_of(55 * HZ);
    Decay env(ms(110)), sparks(ms(140));
    LowPass tone;
    tone.cutoff(4200);
    for (int i = 0; i < n; i++) {
        uint32_t step = pitch.next();
        wobble += wobble_step;
        phase += static_cast<uint32_t>(step + ((static_cast<int64_t>(step) * sine(wobble)) >> 18));
        int64_t buzz = tone.run(saw(phase) + mul(triangle(phase * 3), ONE / 3));
        w[i] += mul(mul(buzz, env.next()), rise(i, 0, ms(4)));
        int64_t spark = sparks.next();
        if (noise.below(100) < 3)
            w[i] += mul(noise.next(), spark) * 8 / 10;
    }
    return w;
}

// A fireball sent: a swelling rush of air rising in pitch, over a rumble.
Wave fireball()
{
    int n = ms(650);
    Wave w(n);
    Noise noise(0xf17eu);
    Resonator rush;
    LowPass rumble, crackle_tone;
    rumble.cutoff(160);
    crackle_tone.cutoff(2500);
    for (int i = 0; i < n; i++) {
        int64_t env = mul(rise(i, 0, ms(140)), fall(i, ms(260), n));
        rush.tune(260 + 1300 * std::min(i, ms(420)) / ms(420), 30000);
        int64_t x = noise.next();
        rush.run(x);
        w[i] += mul(rush.band, env) * 5 / 10;
        w[i] += mul(rumble.run(x) * 6, env) * 5 / 10;
        if (noise.below(1000) < 6)
            w[i] += mul(crackle_tone.run(noise.next()) * 3 / 2, env);
        else
            crackle_tone.run(0);
    }
    return w;
}

// A bolt or a fireball arriving: a burst of noise darkening as it dies, a
// low thump and crackling embers.
Wave burst()
{
    int n = ms(650);
    Wave w(n);
    Noise noise(0xb005u);
    LowPass blast1, blast2, ember_tone;
    ember_tone.cutoff(3000);
    Decay blast(ms(150)), embers(ms(170)), thump(ms(80));
    Glide thump_pitch(95 * HZ, ms(70));
    thump_pitch.to(38 * HZ);
    uint32_t thump_phase = 0;
    for (int i = 0; i < n; i++) {
        int64_t cutoff = 200 + 5000 * ms(90) / (ms(90) + i);
        blast1.cutoff(cutoff);
        blast2.cutoff(cutoff);
        int64_t x = blast2.run(blast1.run(noise.next()));
        int64_t attack = rise(i, 0, ms(3));
        w[i] += mul(mul(x * 2, blast.next()), attack);
        thump_phase += thump_pitch.next();
        w[i] += mul(mul(sine(thump_phase), thump.next()), attack) * 9 / 10;
        int64_t ember = embers.next();
        if (i > ms(40) && noise.below(1000) < 4)
            w[i] += mul(ember_tone.run(noise.next()), ember) * 7 / 10;
        else
            ember_tone.run(0);
    }
    return w;
}

// An arrow striking: a dull knock with a splintering click.
Wave hit()
{
    int n = ms(180);
    Wave w(n);
    Noise noise(0x417u);
    Glide knock_pitch(260 * HZ, ms(30));
    knock_pitch.to(150 * HZ);
    uint32_t phase = 0;
    Decay knock(ms(28)), click(ms(6)), tick(ms(3));
    Resonator wood;
    wood.tune(1800, 26000);
    uint32_t tick_phase = 0;
    const uint32_t tick_step = step_of(3300 * HZ);
    for (int i = 0; i < n; i++) {
        phase += knock_pitch.next();
        w[i] += mul(sine(phase), knock.next()) * 8 / 10;
        wood.run(noise.next());
        w[i] += mul(wood.band / 2, click.next());
        tick_phase += tick_step;
        w[i] += mul(sine(tick_phase), tick.next()) * 4 / 10;
    }
    return w;
}

struct vowel {
    int f1, f2, f3;   // the throat's resonances, in Hz
};

struct cry_voice {
    int length_ms;
    int64_t start_hz, peak_hz, end_hz;   // the pitch rises to its peak, then falls
    vowel from, to;
    int growl;    // depth of a rough flutter, in 1/100
    int breath;   // noise in the voice, in 1/100
    uint32_t seed;
};

// A voice: a buzz at the cry's pitch, shaken by a little vibrato and
// jitter, through three resonances moving from one vowel to the next.
Wave cry(const cry_voice &v)
{
    int n = ms(v.length_ms);
    Wave w(n);
    Noise noise(v.seed);
    Glide pitch(v.start_hz * HZ, ms(30));
    pitch.to(v.peak_hz * HZ);
    uint32_t phase = 0, vibrato = 0, flutter = 0;
    const uint32_t vibrato_step = step_of(6 * HZ), flutter_step = step_of(31 * HZ);
    Resonator r1, r2, r3, breath;
    LowPass jitter;
    jitter.cutoff(20);
    for (int i = 0; i < n; i++) {
        if (i == ms(110)) {
            pitch.tau = ms(220);
            pitch.to(v.end_hz * HZ);
        }
        int64_t t = rise(i, ms(60), n);   // how far from the first vowel to the second
        r1.tune(v.from.f1 + mul(v.to.f1 - v.from.f1, t), 7000);
        r2.tune(v.from.f2 + mul(v.to.f2 - v.from.f2, t), 6000);
        r3.tune(v.from.f3 + mul(v.to.f3 - v.from.f3, t), 5000);
        breath.tune(1500, 50000);
        vibrato += vibrato_step;
        flutter += flutter_step;
        int64_t step = pitch.next();
        step += (step * (sine(vibrato) / 30 + jitter.run(noise.next()) / 8)) >> 15;
        phase += static_cast<uint32_t>(step);
        int64_t buzz = saw(phase);
        buzz = mul(buzz, ONE - (static_cast<int64_t>(v.growl) * (ONE + sine(flutter)) / 200));
        int64_t air = noise.next();
        breath.run(air);
        int64_t source = buzz + breath.band * v.breath / 100;
        r1.run(source);
        r2.run(source);
        r3.run(source);
        int64_t voiced = r1.band + r2.band * 6 / 10 + r3.band * 3 / 10;
        int64_t env = mul(rise(i, 0, ms(45)), fall(i, ms(v.length_ms * 55 / 100), n));
        w[i] += mul(voiced / 8, env);
    }
    return w;
}

Wave cry_player() { return cry({650, 250, 300, 165, {760, 1180, 2600}, {560, 900, 2450}, 8, 10, 0xa11u}); }

Wave cry_computer() { return cry({700, 160, 185, 92, {620, 1000, 2400}, {440, 780, 2300}, 45, 18, 0x0cu}); }

struct note {
    int start_ms, length_ms;
    int64_t milli_hz;
    int amplitude;   // in 1/100
};

// A horn: each note a sawtooth's partials through a filter that opens as
// it is blown and settles, with a slow vibrato on the long notes.
void horn(Wave &w, const note &nt, int bright_hz, uint32_t seed)
{
    int start = ms(nt.start_ms), n = ms(nt.length_ms);
    uint32_t phase = seed, step = step_of(nt.milli_hz), vibrato = 0;
    const uint32_t vibrato_step = step_of(5 * HZ);
    Resonator tone;
    for (int i = 0; i < n && start + i < static_cast<int>(w.size()); i++) {
        int64_t blow = rise(i, 0, ms(25));
        int64_t release = fall(i, n - ms(60), n);
        int64_t env = mul(mul(blow, release), ONE - mul(rise(i, ms(25), ms(200)), ONE / 5));
        tone.tune(400 + mul(bright_hz, mul(blow, ONE * 8 / 10 + mul(fall(i, ms(25), ms(160)), ONE / 5))), 40000);
        vibrato += vibrato_step;
        int64_t depth = rise(i, ms(250), ms(600)) / 120;
        uint32_t s = static_cast<uint32_t>(step + ((static_cast<int64_t>(step) * mul(sine(vibrato), depth)) >> 15));
        phase += s;
        tone.run(soft_saw(phase, s, 14));
        w[start + i] += mul(tone.low, env) * nt.amplitude / 100;
    }
}

// A drum: a low thump and a slap of noise.
void drum(Wave &w, int start_ms, int64_t hz, int amplitude, uint32_t seed)
{
    int start = ms(start_ms);
    Noise noise(seed);
    Glide pitch(hz * HZ * 3 / 2, ms(20));
    pitch.to(hz * HZ);
    uint32_t phase = 0;
    Decay body(ms(140)), slap(ms(12));
    LowPass skin;
    skin.cutoff(1200);
    for (int i = 0; start + i < static_cast<int>(w.size()) && i < ms(700); i++) {
        phase += pitch.next();
        int64_t v = mul(sine(phase), body.next()) + mul(skin.run(noise.next()), slap.next()) / 2;
        w[start + i] += v * amplitude / 100;
    }
}

// Notes, in thousandths of a hertz.
constexpr int64_t C3 = 130813, G3 = 195998, C4 = 261626, EB4 = 311127, G4 = 391995, C5 = 523251, E5 = 659255,
                  G5 = 783991, C6 = 1046502;

// Sent to walk: two soft rising notes on a pipe.
Wave move()
{
    int n = ms(300);
    Wave w(n);
    const note notes[] = {{0, 120, C5, 100}, {115, 185, G5, 90}};
    for (const note &nt : notes) {
        int start = ms(nt.start_ms), len = ms(nt.length_ms);
        uint32_t phase = 0, step = step_of(nt.milli_hz);
        for (int i = 0; i < len && start + i < n; i++, phase += step) {
            int64_t env = mul(rise(i, 0, ms(10)), fall(i, ms(40), len));
            int64_t v = triangle(phase) + sine(phase * 2) / 4;
            w[start + i] += mul(v, env) * nt.amplitude / 100;
        }
    }
    Noise noise(0x30u);
    Decay chiff(ms(4));
    for (int i = 0; i < ms(30); i++)
        w[i] += mul(noise.next(), chiff.next()) / 5;
    return w;
}

// Sent to attack: a drum and a short horn call, a fourth up.
Wave attack()
{
    Wave w(ms(400));
    drum(w, 0, 95, 80, 0xa77u);
    horn(w, {10, 110, G4, 80}, 2600, 0);
    horn(w, {120, 280, C5, 100}, 2800, 0x4000000u);
    return w;
}

// Units picked: a short bright tick.
Wave select()
{
    int n = ms(70);
    Wave w(n);
    Noise noise(0x5e1u);
    Decay tone(ms(9)), over(ms(5)), click(ms(1));
    uint32_t phase = 0, phase2 = 0;
    const uint32_t step = step_of(1760 * HZ), step2 = step_of(3520 * HZ);
    for (int i = 0; i < n; i++, phase += step, phase2 += step2)
        w[i] = mul(sine(phase), tone.next()) + mul(sine(phase2), over.next()) / 3 + mul(noise.next(), click.next()) / 2;
    return w;
}

// The computer's side wiped out: a fanfare rising to a held chord.
Wave victory()
{
    Wave w(ms(2400));
    const note notes[] = {
        {0, 150, C5, 80},    {160, 150, E5, 80},  {320, 150, G5, 85},  {480, 1800, C6, 90},
        {480, 1800, G5, 45}, {480, 1800, E5, 40}, {480, 1800, C5, 40},
    };
    uint32_t seed = 0;
    for (const note &nt : notes)
        horn(w, nt, 3000, seed += 0x1234567u);
    drum(w, 480, 80, 60, 0x1c7u);
    return w;
}

// The player's side wiped out: a slow call falling in a minor key, over
// a low drone, and a drum as it lands.
Wave defeat()
{
    Wave w(ms(2700));
    const note notes[] = {
        {0, 520, G4, 80}, {520, 520, EB4, 80}, {1040, 1650, C4, 90}, {1040, 1650, G3, 40}, {0, 2700, C3, 35},
    };
    uint32_t seed = 0;
    for (const note &nt : notes)
        horn(w, nt, 900, seed += 0x2345671u);
    drum(w, 1040, 60, 90, 0xdeadu);
    return w;
}

// Goes a little of the way to a target each sample, and draws a new target
// now and then, after a time of its own: a slow wandering with no beat.
struct Wander {
    Noise noise;
    int64_t value, target;   // in 1/2^30
    int left = 0;
    int shortest, longest, low, high, tau;
    Wander(uint32_t seed, int shortest_ms, int longest_ms, int low_pct, int high_pct, int tau_ms)
        : noise(seed), value((int64_t{low_pct} << 30) / 100), target(value), shortest(ms(shortest_ms)),
          longest(ms(longest_ms)), low(low_pct), high(high_pct), tau(ms(tau_ms))
    {
    }
    // 0..ONE.
    int64_t next()
    {
        if (left-- <= 0) {
            left = shortest + noise.below(longest - shortest);
            target = (int64_t{low} + noise.below(high - low + 1)) * (int64_t{1} << 30) / 100;
        }
        value += (target - value) / tau;
        return value >> 15;
    }
};

// The battlefield's wind over a low rumble and a faint rustle: its gusts
// come and go at no pace of their own, for 40 seconds that are made to
// loop (the end is faded into the beginning), and it is halved to 11 025
// samples a second, the wind holding nothing higher.
std::vector<int16_t> ambient()
{
    const int length = RATE * 40, overlap = RATE * 2;
    Wave w(length + overlap);
    Noise noise(0xa1b1e7u);
    Resonator wind;
    LowPass rumble, rustle;
    rumble.cutoff(110);
    rustle.cutoff(5000);
    Wander gust(0x6057u, 700, 3800, 12, 92, 600), sway(0x5a7u, 300, 1500, 0, 100, 250);
    int64_t rustle_prev = 0;
    for (size_t i = 0; i < w.size(); i++) {
        int64_t strength = gust.next(), swing = sway.next() - ONE / 2;
        wind.tune(320 + mul(380, strength) + swing / 200, 36000);
        int64_t x = noise.next();
        wind.run(x);
        int64_t r = rustle.run(x);
        int64_t hiss = r - rustle_prev;   // the rustle is what lies high
        rustle_prev = r;
        w[i] = mul(wind.band, strength) + rumble.run(x) * 3 + mul(hiss, strength) / 12;
    }
    Wave looped(length);
    for (int i = 0; i < length; i++)
        looped[i] = i < overlap ? (w[length + i] * (overlap - i) + w[i] * i) / overlap : w[i];
    // Every second sample, of the four around it weighed 1 3 3 1, going
    // round at the loop's ends.
    Wave half(length / 2);
    for (int i = 0; i < length / 2; i++) {
        auto at = [&](int k) { return looped[static_cast<size_t>((k + length) % length)]; };
        half[i] = (at(2 * i - 1) + 3 * at(2 * i) + 3 * at(2 * i + 1) + at(2 * i + 2)) / 8;
    }
    return finish(half, 8000, 0, 0);
}

// The front end's sounds, quiet and short: a soft tick as the choice moves,
// two notes rising as one is taken and falling as it goes back.
Wave chime(const std::vector<std::pair<int, int64_t>> &notes, int length_ms, int ring_ms)
{
    Wave w(ms(length_ms));
    for (const auto &[start_ms, milli_hz] : notes) {
        Decay ring(ms(ring_ms)), click(ms(2));
        uint32_t phase = 0, phase2 = 0;
        const uint32_t step = step_of(milli_hz), step2 = step_of(milli_hz * 3);
        for (size_t i = static_cast<size_t>(ms(start_ms)); i < w.size(); i++, phase += step, phase2 += step2) {
            int64_t r = ring.next();
            w[i] += mul(sine(phase), r) + mul(sine(phase2), mul(r, click.next())) / 2;
        }
    }
    return w;
}

Wave menu_move() { return chime({{0, 1320 * HZ}}, 60, 12); }
Wave menu_choose() { return chime({{0, 880 * HZ}, {60, 1320 * HZ}}, 220, 40); }
Wave menu_back() { return chime({{0, 988 * HZ}, {50, 659 * HZ}}, 150, 28); }
// A call from afar: the same low note struck twice, a horn's warning.
Wave alert() { return chime({{0, 587 * HZ}, {140, 587 * HZ}}, 420, 90); }

}

std::vector<sound> make_sounds()
{
    using session::sound_id;
    auto named = [](sound_id s, std::vector<int16_t> samples) {
        return sound{session::sound_name(s), std::move(samples)};
    };
    return {
        named(sound_id::sword_player, finish(sword_player(), PEAK)),
        named(sound_id::sword_computer, finish(sword_computer(), PEAK)),
        named(sound_id::bow, finish(bow(), PEAK)),
        named(sound_id::bolt, finish(bolt(), PEAK)),
        named(sound_id::fireball, finish(fireball(), PEAK)),
        named(sound_id::burst, finish(burst(), PEAK)),
        named(sound_id::hit, finish(hit(), PEAK)),
        named(sound_id::cry_player, finish(cry_player(), PEAK)),
        named(sound_id::cry_computer, finish(cry_computer(), PEAK)),
        named(sound_id::move, finish(move(), PEAK)),
        named(sound_id::attack, finish(attack(), PEAK)),
        named(sound_id::select, finish(select(), PEAK, ms(3))),
        named(sound_id::victory, finish(victory(), PEAK, ms(40))),
        named(sound_id::defeat, finish(defeat(), PEAK, ms(40))),
        sound{session::sound_name(sound_id::ambient), ambient(), RATE / 2},
        named(sound_id::menu_move, finish(menu_move(), PEAK, ms(10))),
        named(sound_id::menu_choose, finish(menu_choose(), PEAK, ms(30))),
        named(sound_id::menu_back, finish(menu_back(), PEAK, ms(30))),
        named(sound_id::alert, finish(alert(), PEAK, ms(60))),
    };
}

bool write_sounds(const std::string &dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        session::say("vorn-mkdata: cannot make the folder %s\n", dir.c_str());
        return false;
    }
    for (const sound &s : make_sounds()) {
        std::string path = dir + "/" + s.name + ".wav";
        if (!write_bytes(path, datafiles::wav_file(s.samples, s.rate))) {
            session::say("vorn-mkdata: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}
