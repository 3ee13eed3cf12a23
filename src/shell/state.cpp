/*
 * Defines the shared globals declared in state.h and gives them their first-frame values in one
 * routine. Every scene flag starts off, so nothing runs until start-up raises the title. The slime
 * records are reset to empty, inactive values, and the colours stay 0 until start-up makes them
 * once the platform is running.
 */
#include "state.h"

bool title_on, menu_on, shop_on, help_on, status_on, battle_on, clear_on, over_on;
bool run_title, run_menu, run_shop, run_help, run_status, run_battle, run_clear, run_over;

double attack_power, attack_speed, attack_range, move_speed;
int life;
int power_rank, rate_rank, range_rank, move_rank, life_rank;

int money, level, life_left;

void AddMoney(long long yen) {
  // The sum is taken in long long so it cannot overflow int. For example, 2147483000 + 1000 =
  // 2147484000, which is above kMostMoney and stops at it.
  const long long sum = (long long)money + yen;
  money = sum > kMostMoney ? kMostMoney : int(sum);
}

double hero_x, hero_y;
int hero_frame;
Tick hero_frame_time;
bool swinging;
int swing_frame;
Tick swing_time;
bool effect_on;
int effect_frame;
Tick effect_time, attack_time;

int battle_mode, talk_step;
bool talk_pending, castle_once, siren_once;

Slime slimes[kSlimeCount];
Tick spawn_time, level_time;
bool bar_on;
Tick pause_start;
int pause_cursor;

int menu_cursor, shop_from_pause;

int colour_white, colour_red, colour_blue, colour_black, colour_orange;

void SetStartValues() {
  title_on = menu_on = shop_on = help_on = status_on = battle_on = clear_on = over_on = false;
  run_title = run_menu = run_shop = run_help = run_status = run_battle = run_clear = run_over = false;

  attack_power = 1.0;
  attack_speed = 0.0;
  attack_range = 0.0;
  move_speed = 100.0;
  life = 5;
  power_rank = rate_rank = range_rank = move_rank = life_rank = 1;

  money = 10000;
  level = 1;
  life_left = 0;

  hero_x = hero_y = 0.0;
  hero_frame = hero_frame_time = 0;
  swinging = false;
  swing_frame = swing_time = 0;
  effect_on = false;
  effect_frame = 0;
  effect_time = 8;
  attack_time = 3000;

  // The first battle of a program run opens in conversation mode, with the conversations still to
  // come.
  battle_mode = kModeTalk;
  talk_step = 1;
  talk_pending = castle_once = siren_once = true;

  // Slime{} zeroes every field, so each record starts inactive with 0 hp.
  for (Slime& s : slimes) s = Slime{};
  spawn_time = level_time = 0;
  bar_on = false;
  pause_start = pause_cursor = 0;

  menu_cursor = shop_from_pause = 0;
  colour_white = colour_red = colour_blue = colour_black = colour_orange = 0;
}
