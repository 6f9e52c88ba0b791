// What the browser host asks of the page (hosts/browser/page.js, the object
// `vornPage`, and sound.js's vornSound and vornMusic), written once: the
// functions of page_library.js, which run on the browser's main thread
// whichever thread the game runs on.
#pragma once

#include <cstdint>

namespace web {

// What the page's events are, as vornPage.takeEvent hands them over.
enum page_event_kind {
    NO_EVENT = 0,
    POINTER_AT = 1,    // x, y, and the canvas box: left, top, width, height
    POINTER_BY = 2,    // dx, dy, and the canvas box
    BUTTON_DOWN = 3,   // the page's button number
    BUTTON_UP = 4,
    KEY_DOWN = 5,   // the key's place and its meaning, as text; whether it repeats
    KEY_UP = 6,
    FOCUS_LOST = 7,
    POINTER_OUT = 8,   // the pointer left the canvas
    TOUCH_DOWN = 9,    // x, y, the canvas box, the finger's number, when (ms)
    TOUCH_MOVE = 10,
    TOUCH_UP = 11,
    PASTE = 12,   // the text pasted, as the key's meaning
};
// How many numbers an event carries at most.
constexpr int EVENT_NUMBERS = 8;

// One of the page's events, as page_take_events hands them over (the page
// writes the fields where page_library.js says).
struct page_event {
    std::int32_t kind;   // a page_event_kind
    std::int32_t unused;
    double n[EVENT_NUMBERS];
    char code[32];   // a key's place, KeyboardEvent.code
    char key[32];    // and its meaning, KeyboardEvent.key
};
static_assert(sizeof(page_event) == 136, "the record page_library.js writes");

}

extern "C" {
// The canvas comes on.
void page_graphics_mode();
// A picture of w x h pixels, red, green, blue, alpha, onto the canvas.
void page_show(const unsigned char *rgba, int w, int h);
// The page's events since the last look, up to `most` of them, into
// `events`, their number returned; *leaving becomes 1 when the player
// handed the page a replay to watch (a battle ends first, as with Esc).
int page_take_events(web::page_event *events, int most, int *leaving);
// What a pass asks of the page, in one call: pass `pass` is on the canvas
// and its tick has come, at `now` by the page's clock; its picture, when it
// differs from the one on the canvas (null otherwise); and the events, as
// page_take_events.
int page_pass(int pass, double now, const unsigned char *rgba, int w, int h, web::page_event *events, int most,
              int *leaving);
// The same for a pass of a replay watched, whose picture went out already.
void page_flipped_at(int pass, double now);
// The screen now shown, for the page to tell tools and tests.
void page_screen(const char *name);
// A wrong parameter: the page shows it, and the title screen opens.
void page_notice(const char *text);
// The replay viewer's title (its replay, pass, speed).
void page_viewer_title(const char *text);

// The page's storage: the text under vorn.NAME, in memory the caller frees,
// or null when there is none or the storage cannot be used (*failed set);
// writing one (1 when done), and setting a bad one aside as NAME.bad.
char *page_storage_get(const char *name, int *failed);
int page_storage_set(const char *name, const char *text);
int page_storage_set_aside(const char *name);

// The front end's battles and replays: the game is over; a battle ended
// (its result, and the replay the page keeps of it); a replay the page was
// handed to watch (its place and name into path and name, 0 for none); one
// watched now, or done with (refused, with why).
void page_quit();
void page_ended(int winner, int player_start, int player_left, int computer_start, int computer_left, int passes,
                const char *length, int last_pass, int last, const char *replay_path, const char *replay_name);
int page_replay_to_watch(char *path, char *name, int size);
void page_watching(const char *name);
void page_watched(int refused, const char *text, int goes_on);
// A battle the player dropped onto the page, its files put among the
// player's own battles: its name into id (0 for none); then what became of
// it, listed as `name` (why null) or not (why).
int page_battle_to_take(char *id, int size);
void page_battle_taken(const char *id, const char *name, const char *why);

// The sounds and the music, as sound.js plays them.
void page_sound_load(const char *name, const char *path);
void page_sound_start(int pass, const char *name, int voice, int volume, int pan, int loop);
void page_sound_stop_all();
void page_sound_toggle_muted();
void page_sound_hush(int on);
void page_sound_change(int voice, int volume, int pan, int ms);
void page_sound_fade_out(int voice, int ms);
void page_sound_volume(int percent);
void page_music_load(const char *name, const char *path);
void page_music_play(const char *name, int loop, int fade_ms, int delay_ms);
void page_music_stop(int fade_ms);
void page_music_level(int percent, int ms);
void page_music_volume(int percent);
void page_music_hush(int on);

// With threads: the block of memory the page shares with the game
// (page_link.cpp), where its parts lie and how many entries they hold.
void page_link_start(void *link, int flips_at, int flip_ring, int events_at, int event_ring, int picture_at,
                     int pixels);

// Starts the SHA-256 of a file of the game's; *done turns 1 when its digits
// are in out, 2 when the page cannot tell them (see page_sha256).
void page_sha256_start(const char *path, char *out, int *done);
}

namespace web {

// Waits `ms` milliseconds, the browser having its turn meanwhile.
void page_sleep(unsigned ms);
// The SHA-256 of the file at path as 64 hexadecimal digits into out (65
// bytes), waited for; false when the page cannot tell it.
bool page_sha256(const char *path, char *out);

}
