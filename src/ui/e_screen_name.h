#pragma once

/// The full screens; the value of each is set in its scene data.
enum class EScreenName { MAIN_MENU = 0, ACTION_PHASE = 1, SHOP = 2, SETIING = 3, ACHIEVEMENTS = 4, LAUGUAGE = 5, CREDIT = 6,
                         LOADING = 7, LOGO = 8 };
