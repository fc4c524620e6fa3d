#pragma once

/// How beats travel: continuously, in lock-step behind the captains, or each on its own in steps.
enum class EGameMode { NORMAL = 0, WORM_V1 = 1, WORM_V2 = 2 };
