#pragma once

/// The display state of a level button.
enum class EStageLevelItem { LOCK = 0, UNLOCK = 1, COMPLETE = 2, UPDATE = 3, PRE = 4 };
