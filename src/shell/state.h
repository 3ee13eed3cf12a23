// The game's shared state: plain globals that live for the whole program
// run, grouped by who owns them. SetStartValues gives every one of them its
// value for the first frame.
#pragma once
#include "platform/clock.h"

// --- Scenes: active flags (raised by entry routines, cleared by the scene
// itself) and the frame loop's run flags, in frame-loop order.
extern bool title_on, menu_on, shop_on, help_on, status_on, battle_on, clear_on, over_on;
extern bool run_title, run_menu, run_shop, run_help, run_status, run_battle, run_clear, run_over;

// --- Hero stats and upgrade ranks (the shop).
extern double attack_power;  // damage of one hit
extern double attack_speed;  // ms taken off the 3000 ms cool-down, at most 2500
extern double attack_range;  // pixels added to the attack zone
extern double move_speed;    // hundredths of a pixel per frame
extern int life;             // lives a run starts with
// Units bought plus 1; the next unit costs rank * 100 yen.
extern int power_rank, rate_rank, range_rank, move_rank, life_rank;

// --- Money and the run.
extern int money;      // yen
extern int level;      // 1..100; also the number of slime records in use
extern int life_left;  // the run is lost below 1

// Adds yen (never negative) to money. The money file holds 4 bytes, so the
// sum stops at the largest amount it can store instead of wrapping.
constexpr int kMostMoney = 2147483647;
void AddMoney(long long yen);

// --- Hero position and animation (title prologue and battle).
extern double hero_x, hero_y;
extern int hero_frame;
extern Tick hero_frame_time;
extern bool swinging;
extern int swing_frame;
extern Tick swing_time;
extern bool effect_on;
extern int effect_frame;  // 0..7, 8 = no effect shown
extern Tick effect_time;
extern Tick attack_time;  // 3000 until the first attack: no cool-down then

// --- Battle modes and the two conversations.
enum { kModePlay = 0, kModePause = 1, kModeTalk = 2 };
extern int battle_mode;
extern int talk_step;
extern bool talk_pending, castle_once, siren_once;

// --- The battle's slimes, timers and pause.
struct Slime {
  double hp;
  double x;  // left edge
  double y;  // top edge
  int cell;  // walk cell 0..2 (sheet cell 30 + cell)
  Tick cell_time;
  bool active;
};
constexpr int kSlimeCount = 100;
extern Slime slimes[kSlimeCount];
extern Tick spawn_time, level_time;
extern bool bar_on;
extern Tick pause_start;
extern int pause_cursor;

// --- Shared between screens.
extern int menu_cursor;       // main menu entry, shop row or help page
extern int shop_from_pause;   // the shop returns to the paused battle

// --- Colours, made once at start-up.
extern int colour_white, colour_red, colour_blue, colour_black, colour_orange;

// Start values of everything above (all scenes off, no run yet).
void SetStartValues();
