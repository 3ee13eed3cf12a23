// Handles of every picture and sound, filled once at start-up and kept
// until the platform stops. A failed load leaves -1, which draws and plays
// nothing.
#pragma once

// Pictures.
extern int image_grass;         // gazou\kusa1.png, 800 x 600
extern int image_forest;        // gazou\mori3.png, 800 x 600 over the grass
extern int slime_cells[96];     // gazou\suraimu.png; cells 30..32 walk
extern int image_menu_frame;    // gazou\huti.png
extern int image_menu_back;     // gazou\huti_haikei.png
extern int image_shop_frame;    // gazou\huti1.png
extern int image_shop_back;     // gazou\huti_haikei1.png
extern int image_page_frame;    // gazou\huti2.png (help and status)
extern int image_page_back;     // gazou\huti_haikei2.png
extern int image_talk_frame;    // gazou\kaiwa_huti.png
extern int effect_cells[8];     // gazou\attack_effect.png, 120 x 120 each
extern int image_pause_frame;   // gazou\pose_huti.png
extern int bubble_cells[80];    // gazou\hukidasi.png, 32 x 32 each
extern int image_sword;         // gazou\kougeki1.png, grip at (22, 22)
extern int image_speed_icon;    // gazou\kougekispeed1.png
extern int image_range_icon;    // gazou\kougekihani.png
extern int image_move_icon;     // gazou\speed.png
extern int image_life_icon;     // gazou\life.png
extern int hero_cells[3];       // gazou\yuusya.png, 32 x 32 each
extern int image_pause_back;    // gazou\pose_huti_haikei.png
extern int image_arrow;         // gazou\yazirusi.png
extern int image_talk_back;     // gazou\kaiwa_haikei.png

// Sounds.
extern int sound_battle;     // music\back1.mp3, loop
extern int sound_swing;      // music\kougeki.mp3
extern int sound_decide;     // music\kyouka.mp3
extern int sound_menu;       // music\menu1.mp3, loop
extern int sound_cursor;     // music\pose1.mp3, volume 25
extern int sound_unpause;    // music\pose2.mp3, volume 25
extern int sound_save;       // music\save.mp3, volume 127
extern int sound_title;      // music\title.mp3, loop
extern int sound_siren;      // music\siren.mp3, volume 76, wait
extern int sound_castle;     // music\siro.mp3, loop
extern int sound_jingle;     // music\clear1.mp3, wait
extern int sound_ending;     // music\GameClear.mp3, loop
extern int sound_game_over;  // music\GameOver.mp3
extern int sound_damage;     // music\damage.mp3

// Loads every picture under its colour key, then every sound, then sets the
// four quieter volumes. The colour key must be black when this is called.
void LoadAssets();
