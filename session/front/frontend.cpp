#include "session/front/frontend.h"

#include "session/base/lines.h"
#include "session/base/say.h"
#include "session/campaign/compose.h"
#include "session/campaign/random_battle.h"
#include "session/figures/stats_screen.h"
#include "session/front/look.h"
#include "session/lab/fair.h"
#include "session/run/outcome.h"
#include "session/run/run_battle.h"

#include "game/vorn.h"
#include "kit/host.h"
#include "kit/xkit.h"

#include <cstdio>

namespace session {

namespace {

// The rows of the settings' table that the host offers, in their order.
std::vector<const setting_row *> offered_settings(const FrontHost &h)
{
    std::vector<const setting_row *> rows;
    for (const setting_row &r : setting_rows())
        if (h.offers(r))
            rows.push_back(&r);
    return rows;
}

// The battle's last view drawn again on the hidden page by the game's own
// drawing, all but the pointer: the world as the last pass left it, with
// the view's frame on the mini-map and no pointer frozen over it.
void last_view_without_pointer(picture &p)
{
    using namespace vorn;
    erasemouse();
    drawstatpanel();
    drawdithmap();
    drawscreen(view_mapx, view_mapy, HiddenPageOffs);
    drawguys(view_mapx, view_mapy, HiddenPageOffs);
    drawprojectiles(view_mapx, view_mapy, HiddenPageOffs);
    x_put_masked_pbm(minimap_x(view_mapx), minimap_y(view_mapy), HiddenPageOffs, bitmap(miscdata, MISC_VIEW_FRAME));
    p.resize(PICTURE_PIXELS);
    kit::page_picture(HiddenPageOffs, p.data(), kit::pixel_order::argb);
}

}

FrontEnd::FrontEnd(Driver &d, Device &dev, FrontHost &h, BattleFront &battle, settings &s, Store &settings_store,
                   Store &ps)
    : driver(d), device(dev), host(h), progress_store(ps), chosen(s), front(battle), title(world), briefing(world),
      settings_screen(world, s, settings_store, offered_settings(h),
                      [&battle, &h](const settings &now) {
                          battle.settings_changed(now);
                          h.settings_changed(now);
                      }),
      random_screen(world, seed_from_clock), fair_plans(lab::FAIR_PLANS), fair_tries(lab::FAIR_TRIES)
{
    driver.watch(this);
    world.art.load();
    std::vector<std::string> warnings;
    std::vector<battle_entry> battles = battle_ladder(warnings);
    for (const std::string &w : summed_up(warnings))
        say("vorn: %s\n", w.c_str());
    world.progress = load_progress(progress_store);
    world.chosen = &chosen;
    load_battles(std::move(battles));
    driver.watch(&staged.judge);
    title.launch();
    random_screen.make_fair_with(
        [this](skirmish_choices &c, int level, std::string &said) { return make_fair(c, level, said); });
}

void FrontEnd::load_battles(std::vector<battle_entry> battles)
{
    world.ladder = std::move(battles);
    world.maps.clear();
    for (const battle_entry &b : world.ladder)
        world.maps.push_back(summarise_map(b.file, world.art));
    // A battle's record from before levels is its normal level's.
    for (const battle_entry &b : world.ladder)
        world.progress.adopt(b.file, b.id, level_key(NORMAL_LEVEL));
}

bool FrontEnd::make_fair(skirmish_choices &c, int level, std::string &said)
{
    said.clear();
    lab::measure_settings s;
    s.plans = fair_plans;
    s.here = in_process;
    s.progress = [this](int done, int total) {
        random_screen.measuring(total > 0 ? static_cast<double>(done) / total : 1.0);
        show_now();
        // In this process the host shows the bar only at its tick.
        if (in_process)
            device.wait_frame();
    };
    lab::fair_battle f;
    // The device tells tools that the battle is being measured.
    device.screen_shown("measuring");
    bool made = lab::make_fair(c, level, s, f, said, fair_tries);
    random_screen.measuring(-1);
    device.screen_shown(random_screen.name());
    if (!made)
        return false;
    c = f.choices;
    said = lab::fair_words(f, level);
    return true;
}

void FrontEnd::show_now()
{
    picture p = blank_picture();
    canvas c(p.data());
    draw_background(c, world.art);
    on_screen().draw(c);
    draw_pointer(c, world.art, world.pointer_x, world.pointer_y);
    device.show(p.data());
}

void FrontEnd::take_battle(const std::string &id)
{
    std::vector<std::string> warnings;
    std::vector<battle_entry> battles = battle_ladder(warnings);
    const battle_entry *b = find_battle(battles, id);
    if (!b || !b->yours) {
        // The warning of its file says why; a battle of the data folder
        // keeps its name.
        std::string why = "no battle named " + id;
        for (const std::string &w : warnings)
            if (w.find("battles/" + id + ".") != std::string::npos) {
                why = w;
                break;
            }
        host.battle_taken(id, "", why);
        return;
    }
    const std::string name = b->name;
    const int index = static_cast<int>(b - battles.data());
    load_battles(std::move(battles));
    prepared = -1;
    title.choose_battle(index);
    show(screen_id::title);
    host.battle_taken(id, name, "");
}

void FrontEnd::first_seed(unsigned int s)
{
    seed_given = true;
    seed = s;
}

void FrontEnd::replays_from(FrontReplays *r)
{
    replays = r;
    replays_screen = r ? std::make_unique<ReplaysScreen>(world, *r, device) : nullptr;
    title.list_replays(r && r->listed());
}

void FrontEnd::after_flip(long, const std::string &)
{
    // The last pass of a battle of ours, while the game still holds what it
    // draws from.
    if (playing && last_picture.empty() && driver.how_it_ended() != ending::none)
        last_view_without_pointer(last_picture);
}

void FrontEnd::ended(const battle_outcome &, ending)
{
    if (!last_picture.empty())
        return;
    last_picture.resize(PICTURE_PIXELS);
    kit::visible_picture(last_picture.data(), kit::pixel_order::argb);
}

Screen &FrontEnd::on_screen()
{
    switch (on) {
    case screen_id::settings: return settings_screen;
    case screen_id::random: return random_screen;
    case screen_id::replays:
        if (replays_screen)
            return *replays_screen;
        break;
    case screen_id::briefing: return briefing;
    case screen_id::title: break;
    }
    return title;
}

void FrontEnd::show(screen_id s)
{
    on = s;
    on_screen().enter();
}

// ---- The flow ---------------------------------------------------------------

int FrontEnd::run()
{
    if (!world.art.have_palette || world.ladder.empty()) {
        // Nothing to draw with: the battle stops with the game's message.
        map_file = world.ladder.empty() ? vorn::format::MAP_FILE : world.ladder.front().file;
        vorn::mapfilename = map_file.c_str();
        return run_battle(driver, seed_or_clock(seed_given, seed));
    }
    const char *shown_now = "";
    for (;;) {
        Screen &screen = on_screen();
        if (screen.name() != shown_now) {
            screen_shown(device, world, screen.name());
            shown_now = screen.name();
        }
        if (replay_waiting()) {
            watch_handed();
            shown_now = "";
            continue;
        }
        if (std::string id; host.battle_handed(id)) {
            take_battle(id);
            continue;
        }
        picture p = blank_picture();
        canvas c(p.data());
        draw_background(c, world.art);
        screen.draw(c);
        std::vector<ui_event> events;
        if (!front_frame(device, world, p, events))
            return 0;
        for (const ui_event &e : events) {
            const int row = on_screen().row();
            const settings was = chosen;
            go next = on_screen().event(e);
            heard(next, row, was);
            if (next.kind == go::quit)
                return 0;
            if (next.kind == go::play) {
                if (play_from(next.battle) != 0)
                    return 0;
                shown_now = "";
                break;   // the events after the battle's start were the battle's
            }
            if (next.kind == go::level) {
                change_level(next.by);
                continue;
            }
            if (next.kind == go::show && next.to == screen_id::briefing) {
                if (prepare(next.battle)) {
                    brief(next.battle);
                    show(screen_id::briefing);
                }
                break;
            }
            if (next.kind == go::show) {
                show(next.to);
                // The events after it were meant for the screen left; a way
                // back to the title goes on with them.
                if (next.to != screen_id::title)
                    break;
            }
        }
    }
}

void FrontEnd::heard(const go &next, int row, const settings &was)
{
    if (next.kind == go::show)
        menu_heard(world, next.to == screen_id::title ? menu_sound::back : menu_sound::choose);
    else if (next.kind == go::play || next.kind == go::level || (next.kind == go::stay && chosen != was))
        menu_heard(world, menu_sound::choose);
    else if (next.kind == go::stay && on_screen().row() != row)
        menu_heard(world, menu_sound::move);
}

// The line of the player's best in this battle, after one fought to its
// end (a side wiped out, or an objective decided).
std::string FrontEnd::best_line(int index, const battle_outcome &o, ending)
{
    // A random battle keeps no record: each code would add one.
    if (index == RANDOM_BATTLE)
        return "";
    battle_result r = result_of(staged.judge.battle(), staged.judge.result(), o);
    if (!r.winner)
        return "";
    const battle_entry &e = world.ladder[index];
    const std::string level = level_key(staged.level());
    bool better = record_battle(progress_store, world.progress, e.id, level, r, e.file);
    battle_best b = world.progress.of(e.id, level);
    if (r.winner > 0 && !r.practice)
        return better && b.wins > 1 ? "Your best in this battle so far" : "Fastest win " + battle_length(b.fastest_win);
    if (b.wins)
        return "Your fastest win: " + battle_length(b.fastest_win);
    return "";
}

int FrontEnd::play_from(int index)
{
    std::function<bool()> statistics;
    if (stats)
        statistics = [this] { return show_statistics(); };
    EndBanner banner(device, world, statistics, [this] { return replay_waiting(); });
    while (index >= 0 || index == RANDOM_BATTLE) {
        if (!play_battle(index)) {
            on = index == RANDOM_BATTLE ? screen_id::random : screen_id::title;
            return 0;
        }
        const battle_outcome o = driver.outcome();
        ending how = driver.how_it_ended();
        if (how == ending::closed || device.closed())
            return 1;
        if (stats)
            stats->judged(staged.judge.result().decided >= 0 ? staged.judge.result().winner : 0, battle_caption());
        after_banner next =
            banner.run(index, o, how, staged.judge, best_line(index, o, how), last_picture, staged.title());
        if (next.kind == after_banner::quit)
            return 1;
        if (next.kind == after_banner::menu) {
            // A random battle goes back to its screen, its code in the field.
            if (index == RANDOM_BATTLE) {
                on = screen_id::random;
                return 0;
            }
            title.choose_battle(index);
            on = screen_id::title;
            return 0;
        }
        if (next.battle != index) {
            // The next battle is briefed first.
            title.choose_battle(next.battle);
            on = screen_id::title;
            if (prepare(next.battle)) {
                brief(next.battle);
                show(screen_id::briefing);
            }
            return 0;
        }
        // Again: another of its variants where it has more.
        if (!prepare(index, staged.variant())) {
            on = screen_id::title;
            return 0;
        }
    }
    return 0;
}

bool FrontEnd::entry_of(int index, battle_entry &b, int &level)
{
    level = chosen.level;
    if (index != RANDOM_BATTLE) {
        b = world.ladder[static_cast<size_t>(index)];
        return true;
    }
    level = random_screen.level();
    std::string why;
    if (random_battle(random_screen.code(), ".", b, why))
        return true;
    world.message = why;
    return false;
}

std::string FrontEnd::battle_caption() const
{
    std::string c = staged.title();
    if (std::string words = verdict_words(staged.judge.result(), staged.judge.battle()); !words.empty())
        c += " - " + words;
    else if (staged.judge.result().practice)
        c += " - a practice";
    return c;
}

bool FrontEnd::prepare(int index, int not_variant)
{
    battle_entry b;
    int level;
    if (!entry_of(index, b, level)) {
        prepared = -1;
        return false;
    }
    unsigned int s = seed_or_clock(seed_given && battles_played == 0, seed);
    // Each battle its own seed, also two begun within a second.
    if (battles_played > 0 && s == last_seed)
        s = last_seed + 1;
    const int count = static_cast<int>(b.def.variants.size());
    for (int tries = 0; not_variant >= 0 && count > 1 && variant_for_seed(s, count) == not_variant && tries < 1000;
         tries++)
        s++;
    std::string why;
    if (!staged.stage(b, level, -1, s, why)) {
        // The battle was read whole when the list was made; its map went
        // since.
        world.message = why;
        prepared = -1;
        return false;
    }
    prepared = index;
    prepared_seed = s;
    return true;
}

void FrontEnd::brief(int index)
{
    if (index == RANDOM_BATTLE)
        briefing.brief_random(staged, summarise_map(staged.map(), world.art), random_screen.figures_at(staged.level()));
    else
        briefing.brief(index, staged);
}

void FrontEnd::change_level(int by)
{
    if (on == screen_id::briefing && prepared == RANDOM_BATTLE) {
        random_screen.set_level(random_screen.level() + by);
        if (prepare(RANDOM_BATTLE))
            brief(RANDOM_BATTLE);
        else
            on = screen_id::random;
        return;
    }
    if (const setting_row *r = setting_named("level"))
        settings_screen.change(*r, by);
    // The battle briefed is made again at the new level, as it was placed.
    if (on == screen_id::briefing && prepared >= 0) {
        std::string why;
        if (!staged.stage(world.ladder[static_cast<size_t>(prepared)], chosen.level, staged.variant(), prepared_seed,
                          why)) {
            world.message = why;
            prepared = -1;
            on = screen_id::title;
            return;
        }
        briefing.brief(prepared, staged);
    }
}

bool FrontEnd::play_battle(int index)
{
    if (prepared != index && !prepare(index))
        return false;
    const unsigned int s = prepared_seed;
    prepared = -1;
    last_seed = s;
    battles_played++;
    int vx, vy;
    if (staged.view_on_army(vx, vy))
        front.open_view_on(vx, vy);
    else
        front.open_view_where_the_game_does();
    host.before_battle(staged, s);
    screen_shown(device, world, "battle");
    last_picture.clear();
    playing = true;
    run_battle(driver, s);
    playing = false;
    // The pointer is where the battle left it.
    world.pointer_x = MouseX;
    world.pointer_y = MouseY;
    end_count_line();
    host.after_battle(staged, driver);
    return true;
}

bool FrontEnd::show_statistics()
{
    bool open = session::show_statistics(device, *stats, host.report(), [this] { return replay_waiting(); });
    // The pointer is where the player left it.
    world.pointer_x = MouseX;
    world.pointer_y = MouseY;
    // Left by a key or a click, not for a replay handed over meanwhile.
    if (open && !handed)
        menu_heard(world, menu_sound::back);
    screen_shown(device, world, "banner");
    return open;
}

bool FrontEnd::replay_waiting()
{
    if (!handed)
        handed = replays && replays->replay_handed(handed_item);
    return handed;
}

void FrontEnd::watch_handed()
{
    handed = false;
    on = screen_id::title;
    std::string why;
    screen_shown(device, world, "replay");
    world.message = replays->watch(handed_item, world.ladder, why) ? "" : why;
}

}
